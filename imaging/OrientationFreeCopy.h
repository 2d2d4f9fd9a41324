#pragma once

#include "platform/base/WinTypes.h"

#include <QString>

#include <cstdint>

// A copy of `source` in `workDir` (under a free name of the source's file name, extension
// kept) whose pixels lie as stored and that carries no orientation tag 274, so an engine that
// ignores the tag and one that honours it show it alike. The tag is removed from a byte copy
// of the file; when that cannot be done the pixels are re-encoded, as stored, without any
// metadata (`format` picks the encoder, kSaveFormatJpeg or TIFF); when that fails too the copy
// is the unchanged file. The copy is writable even when the source is read-only; the source is
// never changed. Always 1 with `target` set, unless not even a byte copy can be written (a
// missing source, a full disk): then 0, `target` empty and `reason` says why.
BOOL SaveCopyWithoutOrientation(int32_t format, const QString& source, const QString& workDir, QString& target,
                                QString* reason = nullptr);
