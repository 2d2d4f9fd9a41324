// Large pictures: measured from their headers whatever their size; decoded only within the
// per-operation pixel and memory budgets, at the size the work needs.
#include "imaging/ImageAccess.h"
#include "platform/base/DecodeBudget.h"
#include "platform/gdiplus/EightBitTiff.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "tools/fixtures/LargePictures.h"

#include <QFileInfo>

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

// 16-bit samples whose low byte is no copy of the high one, each away from a rounding midpoint:
// c × 257 + 100 reduces to c, where taking the low byte, or the high one without rounding (for
// c from 156), gives another value.
QRgba64 SixteenBitsAbove(QRgb colour) {
  const auto sixteen = [](int channel) { return uint16_t(channel * 257 + 100); };
  return QRgba64::fromRgba64(sixteen(qRed(colour)), sixteen(qGreen(colour)), sixteen(qBlue(colour)), 0xFFFF);
}

// A 250-megapixel 16-bit master (20000 x 12500; 1.5 GB uncompressed, half that compressed) is
// past the ordinary pixel budget, and Qt's reader, holding it at 16 bits before converting it,
// would need 12 bytes a pixel; read into 8 bits it fits the masters' budget, while a file that
// claims as many pixels in a megabyte does not. A tenth of it a side, 16-bit and compressed in
// strips, prints through the same reader with every sample reduced to its nearest 8-bit value.
TEST_F(DecodeBudgetTest, ASixteenBitMasterPrintsReducedToEightBitsAndABombIsRefused) {
  const QSize master(20000, 12500);
  const int64_t uncompressed = int64_t(master.width()) * master.height() * 6;
  EXPECT_FALSE(FitsDecodeBudget(master.width(), master.height(), 8 + 4));
  EXPECT_TRUE(EightBitTiffFitsBudget(master, false, uncompressed));
  EXPECT_TRUE(EightBitTiffFitsBudget(master, false, uncompressed / 2));
  EXPECT_FALSE(EightBitTiffFitsBudget(master, false, int64_t(1) << 20));

  const QSize tenth(master.width() / 10, master.height() / 10);
  const std::array<QRgb, 4> colours{qRgb(200, 30, 160), qRgb(10, 250, 90), qRgb(156, 157, 158), qRgb(0, 128, 254)};
  QImage picture(tenth, QImage::Format_RGBX64);
  for (int y = 0; y < tenth.height(); ++y)
    for (int x = 0; x < tenth.width(); ++x)
      reinterpret_cast<QRgba64*>(picture.scanLine(y))[x] =
          SixteenBitsAbove(colours[(y * 2 / tenth.height()) * 2 + x * 2 / tenth.width()]);
  fixtures::PictureOptions options;
  options.tiffBitsPerSample = 16;
  options.tiffCompressed = true;
  options.tiffRowsPerStrip = 16;
  const QString path = dir_ + "/master-tenth.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {picture}, options));
  BackBuffer page(tenth.width(), tenth.height());
  ASSERT_EQ(access_.PrintImage(imagingtest::RequestFor(path, page.dc, kBuiltIn, tenth.width(), tenth.height())), TRUE);
  for (int quarter = 0; quarter < 4; ++quarter) {
    const int x = (quarter % 2 * 2 + 1) * tenth.width() / 4, y = (quarter / 2 * 2 + 1) * tenth.height() / 4;
    EXPECT_EQ(QColor(page.At(x, y)), QColor(colours[quarter])) << "quarter " << quarter;
  }

  // The same size in deflated strips of one colour: under a megabyte that decodes whole.
  fixtures::FlatTiff flat;
  flat.width = uint32_t(master.width());
  flat.height = uint32_t(master.height());
  flat.stripped = true;
  const QString bomb = Write("master-bomb.tif", flat);
  ASSERT_LT(QFileInfo(bomb).size(), int64_t(1) << 20);
  BackBuffer small(100, 100);
  EXPECT_EQ(access_.PrintImage(imagingtest::RequestFor(bomb, small.dc, kBuiltIn, master.width(), master.height())),
            FALSE);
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
