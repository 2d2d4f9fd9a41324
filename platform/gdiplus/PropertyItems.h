#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <QString>

#include <map>

namespace Exiv2 {
class Image;
}

// The ICC colour profile appears among the items under this tag, whichever way the file
// stores it (a JPEG's APP2 chunks joined in their stated order).
inline constexpr uint32_t kIccProfileTag = 34675;

// The metadata items of a JPEG or TIFF file by tag: the main image directory, the Exif
// directory, the GPS directory (tags 0 to 26, only from there) and the colour profile (34675).
// A tag found in more than one directory is read from the one the writer places it in. The
// thumbnail's directory is left out. Empty when the file has none or cannot be read.
std::map<uint32_t, PropertyItem> ReadPropertyItems(const QString& path);

// What one reading of a file's metadata gives: its items, as ReadPropertyItems gives them, and
// its Exif thumbnail's bytes (a JPEG, empty when there is none).
struct FileMetadata {
  std::map<uint32_t, PropertyItem> items;
  QByteArray exifThumbnail;
  // The Exif interoperability index ("R98", "R03"), which names the colour space of a camera
  // picture without a profile; empty when there is none.
  QByteArray interopIndex;
};
FileMetadata ReadFileMetadata(const QString& path);
// The same reading of an image Exiv2 has opened, from a file or from memory.
FileMetadata ReadImageMetadata(Exiv2::Image& image);
