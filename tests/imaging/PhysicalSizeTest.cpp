// The physical size of a picture: both engines take its resolution by one rule (a JFIF density
// with a unit, then the resolution tags, then 96 dpi), believe no unitless or absurd value, and
// always answer (0, 0, w, h) or an empty rectangle.
#include "imaging/ImageAccess.h"
#include "imaging/PhysicalSize.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

using fixtures::Rational;
using fixtures::Short;

constexpr uint16_t kInch = 2, kCentimetre = 3, kNoUnit = 1;

// Tags 282 and 283 are the horizontal and vertical resolution and 296 is their unit, which applies
// to both.
std::vector<fixtures::ExifTag> ResolutionTags(uint32_t numerator, uint32_t denominator, uint16_t unit) {
  return {Rational(282, numerator, denominator), Rational(283, numerator, denominator), Short(296, unit)};
}

// A 640 × 480 JPEG with a JFIF density (unit 0: an aspect ratio only) and resolution tags.
bool Jpeg(const QString& path, uint8_t jfifUnit, uint16_t jfifDensity, std::vector<fixtures::ExifTag> tags) {
  // The picture is written first, because the JFIF density is then set in the finished file. A
  // failure in either step makes the result false.
  fixtures::PictureOptions options;
  options.exif = std::move(tags);
  return fixtures::WriteJpeg(path, fixtures::QuadrantPicture(640, 480), options) &&
         fixtures::SetJfifDensity(path, jfifUnit, jfifDensity, jfifDensity);
}

// A 1000 × 800 TIFF with the given resolution.
bool Tiff(const QString& path, float dotsPerUnit, uint16_t unit) {
  return fixtures::WriteTiff(path, {fixtures::QuadrantPicture(1000, 800)}) &&
         fixtures::SetTiffResolution(path, dotsPerUnit, dotsPerUnit, unit);
}

// One row of the table: make writes the file at the path it is given and reports success, and size
// is what both engines must answer.
struct Case {
  const char* name;
  std::function<bool(const QString&)> make;
  RECT size;
};

TEST(PhysicalSize, BothEnginesTakeTheResolutionByOneRule) {
  // Sizes are pixels * 254 / dpi in tenths of a millimetre with the fraction cut off: 1000 pixels
  // at 96 dpi are 2645.8, stored as 2645. At 254 dpi the size equals the pixel count, as for 640
  // by 480.
  const RECT jpegAt96{0, 0, 1693, 1270}, jpegAt254{0, 0, 640, 480}, tiffAt96{0, 0, 2645, 2116};
  // The first row shows the JFIF density winning over the tags: 640 * 254 / 72 = 2257.7 rather
  // than 541 at 300 dpi. A density of 1 per inch is not believed, so the tags decide there. 100
  // dots per centimetre are 254 dpi.
  const Case cases[] = {
      {"jfif72-exif300.jpg", [](const QString& p) { return Jpeg(p, 1, 72, ResolutionTags(300, 1, kInch)); },
       {0, 0, 2257, 1693}},
      {"aspect-exif300.jpg", [](const QString& p) { return Jpeg(p, 0, 1, ResolutionTags(300, 1, kInch)); },
       {0, 0, 541, 406}},
      {"jfif-placeholder-exif300.jpg", [](const QString& p) { return Jpeg(p, 1, 1, ResolutionTags(300, 1, kInch)); },
       {0, 0, 541, 406}},
      {"jfif-cm-exif300.jpg", [](const QString& p) { return Jpeg(p, 2, 100, ResolutionTags(300, 1, kInch)); },
       jpegAt254},
      {"aspect-only.jpg", [](const QString& p) { return Jpeg(p, 0, 3, {}); }, jpegAt96},
      {"exif-no-unit.jpg", [](const QString& p) { return Jpeg(p, 0, 1, ResolutionTags(1, 1, kNoUnit)); }, jpegAt96},
      {"exif-cm.jpg", [](const QString& p) { return Jpeg(p, 0, 1, ResolutionTags(100, 1, kCentimetre)); },
       jpegAt254},
      {"exif-tiny.jpg", [](const QString& p) { return Jpeg(p, 0, 1, ResolutionTags(1, 100000000, kInch)); },
       jpegAt96},
      {"exif-huge.jpg", [](const QString& p) { return Jpeg(p, 0, 1, ResolutionTags(4000000000u, 1, kInch)); },
       jpegAt96},
      {"no-unit.tif", [](const QString& p) { return Tiff(p, 1, kNoUnit); }, tiffAt96},
      {"cm.tif", [](const QString& p) { return Tiff(p, 100, kCentimetre); }, {0, 0, 1000, 800}},
      {"tiny.tif", [](const QString& p) { return Tiff(p, 1e-8f, kInch); }, tiffAt96},
      {"300.tif", [](const QString& p) { return Tiff(p, 300, kInch); }, {0, 0, 846, 677}},
  };
  const QString dir = testenv::MakeTempDir("physical-size");
  ImageAccess access;
  for (const Case& c : cases) {
    const QString path = dir + "/" + c.name;
    ASSERT_TRUE(c.make(path)) << c.name;
    // The code is passed in and not taken from the file, so JPEG and TIFF files alike are measured
    // under both codes.
    for (uint16_t code : {4, 6}) EXPECT_EQ(access.GetPhysicalSize(path, code, 0), c.size) << c.name << ", code " << code;
  }
}

TEST(PhysicalSize, SidesOutOfRangeGiveTheEmptyRectangle) {
  EXPECT_EQ(PhysicalSizeOf(3000, 2000, 300, 300), (RECT{0, 0, 2540, 1693}));
  // One side out of range empties the whole rectangle, although the other would be a valid 10 *
  // 254 / 2 = 1270.
  EXPECT_TRUE(PhysicalSizeOf(4e9, 10, 2, 2).IsEmpty());  // 5e11 tenths of a millimetre
  EXPECT_TRUE(PhysicalSizeOf(100, 100, 0, 300).IsEmpty());
  // NaN compares false with everything, so a check for values of zero or less would not catch it.
  EXPECT_TRUE(PhysicalSizeOf(100, 100, 300, std::nan("")).IsEmpty());
}

}  // namespace
