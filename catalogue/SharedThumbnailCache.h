#pragma once

// The thumbnail cache desktops share (the freedesktop.org Thumbnail Managing Standard), under
// $XDG_CACHE_HOME/thumbnails (~/.cache/thumbnails without it): a PNG per picture in the folder
// of its size class (normal 128, large 256, x-large 512 pixels at most), named by the MD5 of
// the picture's file URI and carrying that URI and the picture's modification time. File
// managers and photo browsers write it; so does this program for the thumbnails it decodes.
// Entries of other programs' fail/ folders are never read: this program tries every picture
// it can read itself. Every operation is safe on several threads at once.

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class SharedThumbnailCache {
 public:
  // The standard's place for the user's cache.
  static QString DefaultRoot();
  explicit SharedThumbnailCache(QString root) : root_(std::move(root)) {}

  // The largest side the standard gives entries of the size class serving a box of `box`
  // pixels (the smallest class at least as large); none beyond the largest class.
  static std::optional<int> ClassSideFor(int box);
  // file:// and the path's bytes, escaped as GLib escapes them: what the entry's name hashes.
  static QByteArray FileUri(const QString& path);

  // The picture's thumbnail from the entry of the class serving `box`, when that entry is a PNG
  // within the reading budget, names this picture's URI and modification time (and size, when
  // it states one), is no larger than its class allows and shows `shape` (the thumbnail's size
  // in the box) at no less than that size and in the same proportions. Null otherwise: the
  // caller makes the thumbnail and stores it, replacing what was there.
  QImage Find(const QString& picture, int box, QSize shape) const;
  // Writes `thumbnail` (no larger than its class allows) as the picture's entry of the class
  // serving `box`, whole or not at all: a private file (0600) in private folders (0700),
  // renamed into place. False when it could not be written; the cache stays as it was.
  bool Store(const QString& picture, int box, const QImage& thumbnail) const;

 private:
  struct Source {
    QByteArray uri;
    int64_t modified;
    int64_t size;
  };
  std::optional<Source> SourceOf(const QString& picture) const;
  QString EntryPath(const QByteArray& uri, int classSide) const;

  QString root_;
};
