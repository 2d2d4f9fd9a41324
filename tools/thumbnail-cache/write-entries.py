#!/usr/bin/env python3
"""Writes shared thumbnail cache entries as the freedesktop.org Thumbnail Managing Standard says,
the way another program on the desktop would: for each PICTURE, the thumbnail PNG given beside it
gets the Thumb::URI and Thumb::MTime keys and goes to ROOT/CLASS/<md5 of the URI>.png, a private
file (0600) in private folders (0700), written under a temporary name and renamed into place.

usage: write-entries.py ROOT CLASS [--mtime SECONDS] PICTURE PNG [PICTURE PNG ...]
  CLASS     normal, large or x-large
  --mtime   the modification time to state instead of the picture's own (a stale entry)
"""
import hashlib
import os
import struct
import sys
import tempfile
import urllib.parse
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def file_uri(path):
    # As GLib's g_filename_to_uri: the path's bytes, unreserved characters, sub-delimiters,
    # ':', '@' and '/' left as they are.
    return "file://" + urllib.parse.quote(os.fsencode(os.path.abspath(path)), safe="!$&'()*+,;=:@/")


def text_chunk(key, value):
    data = key.encode("latin-1") + b"\0" + value.encode("latin-1")
    return struct.pack(">I", len(data)) + b"tEXt" + data + struct.pack(">I", zlib.crc32(b"tEXt" + data))


def with_keys(png, keys):
    if not png.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG")
    ihdr_end = len(PNG_SIGNATURE) + 8 + struct.unpack(">I", png[8:12])[0] + 4
    chunks = b"".join(text_chunk(key, value) for key, value in keys)
    return png[:ihdr_end] + chunks + png[ihdr_end:]


def private_folder(path):
    os.makedirs(path, mode=0o700, exist_ok=True)


def write_entry(root, size_class, picture, thumbnail, mtime):
    uri = file_uri(picture)
    stated = int(os.stat(picture).st_mtime) if mtime is None else mtime
    with open(thumbnail, "rb") as source:
        png = with_keys(source.read(), [("Thumb::URI", uri), ("Thumb::MTime", str(stated))])
    folder = os.path.join(root, size_class)
    private_folder(root)
    private_folder(folder)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".entry-", suffix=".png")
    try:
        os.fchmod(fd, 0o600)
        with os.fdopen(fd, "wb") as target:
            target.write(png)
        os.rename(temporary, os.path.join(folder, hashlib.md5(uri.encode("ascii")).hexdigest() + ".png"))
    except BaseException:
        os.unlink(temporary)
        raise


def main(arguments):
    if len(arguments) < 4:
        sys.exit(__doc__)
    root, size_class, rest = arguments[0], arguments[1], arguments[2:]
    mtime = None
    if rest[0] == "--mtime":
        mtime, rest = int(rest[1]), rest[2:]
    if size_class not in ("normal", "large", "x-large") or not rest or len(rest) % 2:
        sys.exit(__doc__)
    for picture, thumbnail in zip(rest[0::2], rest[1::2]):
        write_entry(root, size_class, picture, thumbnail, mtime)


if __name__ == "__main__":
    main(sys.argv[1:])
