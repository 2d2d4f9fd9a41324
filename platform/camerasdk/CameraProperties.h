#pragma once

// The shooting properties of a camera file, read from its Exif data through Exiv2 (rationals
// exactly as stored; make and model also from its XMP packet) and kept by property number in
// the SDK's encoding, and its Exif thumbnail.

#include "platform/colour/PictureProfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace camerasdk {

struct PropertyValue {
  int32_t type = 0;
  QByteArray data;  // the exact bytes GetProperty hands out
};

struct CameraMetadata {
  std::map<int32_t, PropertyValue> properties;
  QByteArray exifThumbnail;  // the JPEG of the second directory; empty when there is none
  ColourTags colourTags;  // the file's profile (a JPEG's chunks joined in order) and Exif colour space
};

// Empty when the file has no metadata Exiv2 reads.
CameraMetadata ReadCameraMetadata(const QString& path);

// Exif values in the SDK's numbering; nothing when the SDK has no value for it. The light
// source falls back on the white balance (0 automatic, 1 manual) when no source is named.
std::optional<int32_t> SdkExposureProgram(int64_t exifProgram);
std::optional<int32_t> SdkMeteringMode(int64_t exifMetering);
std::optional<int32_t> SdkLightSource(int64_t exifLightSource, int64_t exifWhiteBalance);

}  // namespace camerasdk
