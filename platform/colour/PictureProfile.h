#pragma once

// Which colours a picture's samples are in, from what its file says: an embedded profile that
// fits the samples wins; else an Exif colour space "uncalibrated" (65535) with the interop index
// "R03" means Adobe RGB, as cameras write it without a profile; else the picture is sRGB, and
// CMYK samples take a standard press profile.

#include "platform/colour/IccProfile.h"

#include <QByteArray>

#include <optional>

// Exif ColorSpace values.
inline constexpr uint16_t kExifColourSpaceSrgb = 1;
inline constexpr uint16_t kExifColourSpaceUncalibrated = 65535;

struct ColourTags {
  QByteArray iccProfile;  // empty: none embedded
  std::optional<uint16_t> exifColourSpace;
  QByteArray interopIndex;  // "R98", "R03", or empty
};

// The profile for samples of `samples` (grey samples without a profile of their own are sRGB
// greys, shown as equal red, green and blue). Nullopt only for CMYK samples when no standard
// CMYK profile is installed.
std::optional<IccProfile> PictureProfile(const ColourTags& tags, ColourModel samples);

// The standard CMYK profile (Ghostscript's default press profile, from Debian's libgs-common);
// nullopt when it is not installed.
inline constexpr char kStandardCmykProfilePath[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
std::optional<IccProfile> StandardCmykProfile();
