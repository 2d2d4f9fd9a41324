/*
 * Checks the pure calculations on paths, zooms and units with fixed inputs: splitting paths,
 * matching image extensions against a type mask, reading typed zooms, fitting a picture to a view
 * and converting lengths.
 */
#include "app/AppSettings.h"
#include "app/PathParts.h"
#include "app/Units.h"
#include "app/ZoomMath.h"

#include <gtest/gtest.h>

namespace {

TEST(PathParts, ImageExtensionsAndTypeMask) {
  struct Case {
    const char* path;
    bool image;
    uint32_t neededBit;
  };
  const Case cases[] = {
      {"/a/b.JPG", true, kTypeJpeg},   {"/a/b.jpeg", true, kTypeJpeg}, {"b.Jpe", true, kTypeJpeg},
      {"/x/y.kdr", true, kTypeKdr},    {"/x/y.KD2", true, kTypeKd2},   {"/x/y.tif", true, kTypeTiff},
      {"/x/y.TIFF", true, kTypeTiff},  {"/x/y.png", false, 0},         {"/x/jpg", false, 0},
      {"/x.jpg/readme", false, 0},     {"/x/y.jpg.txt", false, 0},     {"", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsImageFile(c.path), c.image) << c.path;
    EXPECT_EQ(MatchesTypeMask(c.path, 0x3F), c.image) << c.path;
    if (c.neededBit) {
      // Clearing just this type's bit must shut the file out, and that bit alone must let it in.
      EXPECT_FALSE(MatchesTypeMask(c.path, 0x3F & ~c.neededBit)) << c.path;
      EXPECT_TRUE(MatchesTypeMask(c.path, c.neededBit)) << c.path;
    }
  }
  EXPECT_FALSE(MatchesTypeMask("/x/y.kd2", 0x07));
}

TEST(PathParts, SplittingOnTheSeparator) {
  EXPECT_EQ(GetFileNamePart("/photos/2024/a.jpg"), "a.jpg");
  EXPECT_EQ(GetFileNamePart("/photos/2024/"), "2024");
  EXPECT_EQ(GetFileNamePart("a.jpg"), "a.jpg");
  EXPECT_EQ(GetFileNamePart("/photos//a.jpg//"), "a.jpg");
  EXPECT_EQ(GetFileNamePart("///"), "");
  EXPECT_EQ(GetFileNamePart(""), "");
  EXPECT_EQ(GetFolderPart("/photos/2024/a.jpg"), "/photos/2024");
  EXPECT_EQ(GetFolderPart("a.jpg"), "");
  EXPECT_EQ(GetExtensionPart("/photos/a.b.jpg"), "jpg");
  // A name without a dot comes back whole, so an empty result cannot be used to detect a missing
  // extension.
  EXPECT_EQ(GetExtensionPart("README"), "README");
  EXPECT_EQ(AddTrailingBackslash("/photos"), "/photos/");
  EXPECT_EQ(AddTrailingBackslash("/photos/"), "/photos/");
}

// One leading percent sign is skipped and reading stops at the next, so "150%x" gives 150. Numbers
// are held within 1 to 400, even when they overflow; other text gives -1.
TEST(ZoomMath, ParsingTypedZooms) {
  const std::pair<const char*, int> cases[] = {
      {"150", 150}, {"150%", 150}, {"%150", 150}, {"150%x", 150}, {"0", 1},    {"1000", 400},
      {"%", 1},     {"abc", -1},   {"15a", -1},   {"", -1},        {"%%5", -1}, {"99999999999999999999", 400},
  };
  for (const auto& [text, zoom] : cases) EXPECT_EQ(ParseZoomText(text), zoom) << text;
}

TEST(ZoomMath, FitZoomRoundsUpUnlessTheViewIsAWholeMultiple) {
  int zoom = 100;
  // The width allows 200 percent and the height 150; the smaller is taken and raised by one, as
  // 450 is no whole multiple of 300.
  EXPECT_EQ(ComputeFitZoom({0, 0, 800, 450}, {0, 0, 400, 300}, zoom), 151);
  EXPECT_EQ(zoom, 151);
  EXPECT_EQ(ComputeFitZoom({0, 0, 800, 600}, {0, 0, 400, 300}, zoom), 200);
  EXPECT_EQ(ComputeFitZoom({0, 0, 300, 1000}, {0, 0, 900, 300}, zoom), 34);
  EXPECT_EQ(ComputeFitZoom({0, 0, 8000, 8000}, {0, 0, 10, 10}, zoom), 400);
  EXPECT_EQ(ComputeFitZoom({0, 0, 10, 10}, {0, 0, 100000, 100000}, zoom), 1);
  zoom = 77;
  // An empty picture leaves the zoom as it was, which also avoids dividing by zero.
  EXPECT_EQ(ComputeFitZoom({0, 0, 800, 600}, {0, 0, 0, 300}, zoom), 77);
}

TEST(Units, TenthsOfMillimetresAndInches) {
  EXPECT_EQ(TenthsMmToPixels(600, 300, 2540, 254), (POINT{6000, 300}));
  // Fractions are cut off, not rounded: 600 * 2100 / 254 is about 4960.6 and gives 4960.
  EXPECT_EQ(TenthsMmToPixels(600, 600, 2100, 2970), (POINT{4960, 7015}));
  EXPECT_DOUBLE_EQ(InchesToMm(44.0f), 1117.6);
}

}  // namespace
