#pragma once

// A colour chart for colour-management tests: patches of primaries and secondaries, greys, skin
// and sky tones and colours near the edge of sRGB, stored in one of several colour spaces as a
// JPEG or TIFF with that space's profile embedded. A test reads the chart through the program,
// measures the patches of what it shows, and compares them with LittleCMS's own conversion of
// the samples the file stores.

#include "platform/colour/ColourDifference.h"
#include "platform/colour/IccProfile.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace colour_chart {

enum class Space { Srgb, AdobeRgb, ProPhotoRgb, DisplayP3, GreyGamma22, Cmyk };
enum class Format { Jpeg, Tiff };

inline constexpr int kColumns = 8, kRows = 5, kPatchSize = 48;
inline constexpr int kWidth = kColumns * kPatchSize, kHeight = kRows * kPatchSize;

// The patches' colours in sRGB, row by row.
const std::vector<std::array<uint8_t, 3>>& PatchColours();

// The profile each space's chart carries: made by LittleCMS, but for CMYK, where it is
// Ghostscript's default CMYK profile (a press profile, 180 KB: three APP2 chunks in a JPEG).
IccProfile ProfileOf(Space space);
QString NameOf(Space space);

struct Chart {
  Space space;
  Format format;
  QString path;
  IccProfile Profile() const { return ProfileOf(space); }
  QString Name() const;  // "Adobe RGB JPEG"
};

// Writes the chart, its colours converted from sRGB into `space`; with `embedProfile` false the
// file holds the same samples but no profile. False when the file cannot be written.
bool WriteChart(const QString& path, Space space, Format format, bool embedProfile = true);
// Every space in both formats, written into `folder` as "<space>.jpg" and "<space>.tif".
std::vector<Chart> WriteEveryChart(const QString& folder);

// The samples the file stores at the middle of each patch (averaged over its inner half), read
// with libjpeg or libtiff without any colour management: 3, 1 or 4 bytes a patch (RGB, grey, or
// CMYK with 0 for no ink).
std::vector<uint8_t> StoredPatchSamples(const Chart& chart);
// The reference: LittleCMS's conversion of the stored samples into `target`, as 8-bit pixels
// would hold it, measured in Lab.
std::vector<CieLab> ReferenceColours(const Chart& chart, const IccProfile& target,
                                     RenderingIntent intent = RenderingIntent::RelativeColorimetric);
// What a picture shown in `target`'s colours holds at each patch: `shown` is the whole chart at
// any size (a thumbnail, a preview, a copy), measured at the middle of each patch.
std::vector<CieLab> ShownColours(const QImage& shown, const IccProfile& target);

}  // namespace colour_chart
