#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <QString>

#include <map>

// The ICC colour profile appears among the items under this tag, whichever way the file
// stores it.
inline constexpr uint32_t kIccProfileTag = 34675;

// The metadata items of a JPEG or TIFF file by tag: the main image directory, the Exif
// directory, the GPS directory (tags 0 to 26) and the colour profile (34675). The thumbnail's
// directory is left out. Empty when the file has none or cannot be read.
std::map<uint32_t, PropertyItem> ReadPropertyItems(const QString& path);

// The Exif thumbnail's bytes (a JPEG) as the file stores them; empty when there is none.
QByteArray ReadExifThumbnail(const QString& path);
// Whether a JPEG or TIFF file carries an Exif thumbnail.
bool HasExifThumbnail(const QString& path);
