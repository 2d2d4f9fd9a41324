#pragma once

// Changing the metadata items of a JPEG or TIFF file without re-encoding its pixels.

#include "platform/gdiplus/GdiplusTypes.h"

#include <QImage>
#include <QString>

#include <vector>

// Items are placed in their standard directory: tags 0 to 26 in the GPS directory, the Exif
// tags in the Exif directory, every other tag in the main directory. Item 34675 is the ICC
// colour profile, stored where the format keeps one (a JPEG's APP2 segments, a TIFF's tag).
struct PropertyChanges {
  std::vector<uint32_t> removed;    // dropped first; 34675 drops the colour profile
  std::vector<PropertyItem> items;  // set next, replacing an item of the same tag
  // When not null, a JPEG gets a new Exif thumbnail (at most 160 × 120) made from this
  // picture; an existing thumbnail is dropped either way when `dropThumbnail` is set.
  QImage thumbnailSource;
  bool dropThumbnail = false;
  // Every Exif, GPS and main-directory item the file had is dropped before the items above
  // are set (the picture's own layout tags stay; the colour profile stays unless removed).
  bool dropAllItems = false;
};

// Applies `changes` to the file at `path`. The changed file is written beside it and renamed
// over it, so on any failure the file stays byte for byte as it was; `reason` then receives
// the system's or the metadata library's explanation.
GpStatus ChangePropertyItems(const QString& path, const PropertyChanges& changes, QString* reason = nullptr);
