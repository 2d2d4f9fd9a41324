#pragma once

// Cache entries written by tools/thumbnail-cache/write-entries.py, a small script following the
// freedesktop.org Thumbnail Managing Standard as other programs on a desktop do.

#include <QImage>
#include <QString>

#include <optional>

namespace testenv {

// Writes `thumbnail` as the entry of `picture` in the size class `sizeClass` ("normal",
// "large", "x-large") of the cache at `root`, stating `mtime` as the picture's time when given
// (its own otherwise). False when the script failed.
bool WriteCacheEntryWithScript(const QString& root, const QString& sizeClass, const QString& picture,
                               const QImage& thumbnail, std::optional<qint64> mtime = std::nullopt);

}  // namespace testenv
