// Large pictures: measured from their headers whatever their size; decoded only within the
// per-operation pixel and memory budgets, at the size the work needs.
#include "imaging/ImageAccess.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/LargePictures.h"

#include <gtest/gtest.h>

namespace {

using imagingtest::BackBuffer;

constexpr uint16_t kBuiltIn = 7, kSecond = 6;

// A print of the whole picture at its own pixel size; the page shows its top-left corner.
DrawRequest PrintAtPixelSize(const QString& path, BackBuffer& page, uint16_t code, int side) {
  return imagingtest::RequestFor(path, page.dc, code, side, side);
}

class DecodeBudgetTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const fixtures::FlatTiff& picture) {
    const QString path = dir_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteFlatTiff(path, picture));
    return path;
  }
  QString dir_ = testenv::MakeTempDir("decode-budget");
  ImageAccess access_;
};

// 17000 pixels at 300 dpi: 1.44 m, an ordinary large-format job.
TEST_F(DecodeBudgetTest, LargeFormatPictureIsMeasuredFromItsHeader) {
  fixtures::FlatTiff picture;
  picture.width = picture.height = 17000;
  picture.make = "Brightline";
  picture.model = "Scan 17";
  const QString path = Write("large-format.tif", picture);
  for (uint16_t code : {kBuiltIn, kSecond}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(access_.GetPhysicalSize(path, code, 0), (RECT{0, 0, 14393, 14393}));
    EXPECT_EQ(access_.GetPhysicalSizeWithFallback(path, code), TRUE);
    EXPECT_EQ(access_.GetPageCount(path, code), 1);
    ShootingInfo info;
    EXPECT_EQ(access_.ReadShootingInfo(path, code, info), TRUE);
    EXPECT_EQ(info.make, "Brightline");
    EXPECT_EQ(info.model, "Scan 17");
  }
}

TEST_F(DecodeBudgetTest, HundredMegapixelPictureStillPrintsInBothEngines) {
  fixtures::FlatTiff picture;
  picture.width = picture.height = 10000;
  const QString path = Write("100mp.tif", picture);
  for (uint16_t code : {kBuiltIn, kSecond}) {
    SCOPED_TRACE(code);
    BackBuffer page(100, 100);
    ASSERT_EQ(access_.PrintImage(PrintAtPixelSize(path, page, code, 10000)), TRUE);
    EXPECT_EQ(page.At(50, 50), picture.colour);
  }
}

// As many pixels as the picture above, but 16-bit with alpha: the built-in engine would hold
// 12 bytes a pixel at once, past the memory budget.
TEST_F(DecodeBudgetTest, MemoryBudgetRefusesWhatThePixelBudgetAllows) {
  fixtures::FlatTiff picture;
  picture.width = picture.height = 10000;
  picture.bitsPerSample = 16;
  picture.alpha = true;
  const QString path = Write("100mp-deep.tif", picture);
  BackBuffer page(100, 100);
  EXPECT_EQ(access_.PrintImage(PrintAtPixelSize(path, page, kBuiltIn, 10000)), FALSE);
}

// Read in full the picture is past the pixel budget; its reduced-resolution levels are not.
TEST_F(DecodeBudgetTest, BothEnginesDrawAHugeTiffFromItsReducedLevels) {
  fixtures::FlatTiff picture;
  picture.width = picture.height = 16000;
  picture.reducedLevels = true;
  const QString path = Write("pyramid.tif", picture);
  for (uint16_t code : {kBuiltIn, kSecond}) {
    SCOPED_TRACE(code);
    BackBuffer buffer(158, 158);
    const DrawRequest request = imagingtest::RequestFor(path, buffer.dc, code, 158, 158);
    ASSERT_EQ(access_.DrawThumbnail(request), TRUE);
    EXPECT_EQ(buffer.At(79, 79), picture.colour);
    buffer.dc.FillRect({0, 0, 158, 158}, qRgb(0, 0, 0));
    ASSERT_EQ(access_.DrawImage(request), TRUE);
    EXPECT_EQ(buffer.At(79, 79), picture.colour);
    EXPECT_EQ(access_.PrintImage(PrintAtPixelSize(path, buffer, code, 16000)), FALSE);
  }
}

}  // namespace
