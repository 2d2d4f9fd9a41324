/*
 * Writes small pictures to a temporary folder, hands them to GdiplusDecoder and checks the sizes
 * it reports and the pixels it leaves in a memory buffer. Many of the pictures have four coloured
 * quadrants, numbered 0 to 3 row by row from the top left. A Quadrants array lists which of them
 * is seen in each corner, in the same order, so a turn or a mirroring shows as a reordering: {1,
 * 0, 3, 2} is left and right swapped. Expected sizes are in tenths of a millimetre, with fractions
 * cut off.
 */
#include "imaging/GdiplusDecoder.h"
#include "imaging/Orientation.h"
#include "platform/gdi/MemoryDC.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "tools/fixtures/TransparentPictures.h"

#include <gtest/gtest.h>

namespace {

using imagingtest::BackBuffer;
using imagingtest::RequestFor;
using Quadrants = std::array<int, 4>;

using fixtures::kTurnedOnce;
using fixtures::kTurnedThrice;
using fixtures::kTurnedTwice;
using fixtures::kUpright;

class GdiplusDecoderTest : public ::testing::Test {
 protected:
  // Returns the path even when writing failed: a fatal ASSERT needs a void function, so the
  // failure is only recorded and the test goes on with a file that may be missing.
  QString Jpeg(const QString& name, int width, int height, fixtures::PictureOptions options = {}) {
    const QString path = dir_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(width, height), options));
    return path;
  }
  QString dir_ = testenv::MakeTempDir("gdiplus-decoder");
  GdiplusDecoder decoder_;
};

TEST_F(GdiplusDecoderTest, DrawAddsTheOrientationToTheRequestedTurns) {
  // Orientation 6 is one quarter turn clockwise and 8 is three. So 6 with one more gives two
  // turns, and 8 with one more gives four, which is upright again. Orientation 0, outside Exif's 1
  // to 8, counts as no turn.
  struct Case {
    int orientation;
    int quarterTurns;
    Quadrants seen;
  } cases[] = {{6, 1, kTurnedTwice}, {8, 1, kUpright}, {0, 0, kUpright}, {1, 3, kTurnedThrice}};
  for (const Case& c : cases) {
    fixtures::PictureOptions options;
    options.orientation = c.orientation;
    const QString path = Jpeg(QString("o%1-%2.jpg").arg(c.orientation).arg(c.quarterTurns), 80, 80, options);
    BackBuffer buffer(100, 100);
    DrawRequest request = RequestFor(path, buffer.dc, 4, 100, 100);
    request.quarterTurns = c.quarterTurns;
    ASSERT_EQ(decoder_.Draw(request), TRUE);
    EXPECT_EQ(buffer.QuadrantsIn({0, 0, 100, 100}), c.seen) << "orientation " << c.orientation;
  }
}

// The bottom-right quadrant is transparent: the white there is the fill's.
TEST_F(GdiplusDecoderTest, DrawFillsWhiteAndKeepsThePictureInItsRectangle) {
  const QString path = dir_ + "/transparent.tif";
  ASSERT_TRUE(fixtures::WriteTransparentTiff(path, fixtures::TransparentQuadrantPicture(64, 64), false));
  BackBuffer buffer(60, 60);
  DrawRequest request = RequestFor(path, buffer.dc, 4, 0, 0);
  // Right and bottom are exclusive, as in a Windows RECT: pixel 49 is the last one painted and
  // pixel 50 stays black.
  request.drawRect = {10, 10, 50, 50};
  ASSERT_EQ(decoder_.Draw(request), TRUE);
  EXPECT_EQ(buffer.At(5, 5), qRgb(0, 0, 0));  // outside the rectangle
  EXPECT_EQ(buffer.At(9, 9), qRgb(0, 0, 0));
  EXPECT_EQ(buffer.QuadrantAt(10, 10), 0);
  EXPECT_EQ(buffer.QuadrantAt(49, 49), 3);
  EXPECT_EQ(buffer.At(50, 50), qRgb(0, 0, 0));
}

// A picture drawn into a rectangle of as many device pixels as it has comes out pixel for
// pixel, at 1x and on a 2x buffer alike: a one-pixel detail stays one pixel, where it was.
TEST_F(GdiplusDecoderTest, APictureOfTheTargetsDeviceSizeComesOutPixelForPixel) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 0));
  picture.setPixel(13, 7, qRgb(255, 255, 255));
  // The last pixel of the last row would show an edge lost to scaling or rounding.
  picture.setPixel(39, 29, qRgb(255, 0, 0));
  const QString path = dir_ + "/detail.png";
  ASSERT_TRUE(picture.save(path));
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    MemoryDC dc;
    // Sizes here are logical. At ratio 2 the buffer is 22 x 17, or 44 x 34 device pixels, and the
    // 20 x 15 rectangle below covers exactly the picture's 40 x 30. The spare unit on each side
    // leaves room to see paint that strays.
    dc.SelectBitmap(CreateDibSection32(int(40 / ratio) + 2, int(30 / ratio) + 2, ratio));
    DrawRequest request = RequestFor(path, dc, 4, 0, 0);
    request.drawRect = {1, 1, 1 + int(40 / ratio), 1 + int(30 / ratio)};
    ASSERT_EQ(decoder_.DrawThumbnail(request), TRUE);
    const int offset = int(ratio);  // the logical (1, 1) in device pixels
    EXPECT_EQ(dc.Surface()->copy(offset, offset, 40, 30), picture);
    EXPECT_EQ(dc.Surface()->pixel(0, 0), qRgb(0, 0, 0));
  }
}

TEST_F(GdiplusDecoderTest, PhysicalSizeFollowsOrientationAndResolution) {
  fixtures::PictureOptions options;
  options.xDpi = options.yDpi = 300;
  options.orientation = 6;
  const QString path = Jpeg("3000x2000.jpg", 3000, 2000, options);
  // 3000 / 300 x 254 = 2540 and 2000 / 300 x 254 = 1693.3, cut to 1693. Orientation 6 puts the
  // picture on its side, so the longer side is the height.
  EXPECT_EQ(decoder_.GetPhysicalSize(path, 0), (RECT{0, 0, 1693, 2540}));
  options.orientation = 1;
  options.xDpi = 200;
  const QString upright = Jpeg("upright.jpg", 300, 100, options);
  // Each axis uses its own resolution: 300 / 200 x 254 = 381 across, and 100 / 300 x 254 = 84.7
  // down, which is cut to 84, not rounded.
  EXPECT_EQ(decoder_.GetPhysicalSize(upright, 0), (RECT{0, 0, 381, 84}));
}

TEST_F(GdiplusDecoderTest, APageTooLargeToDecodeIsMeasuredButNeverDrawnAsAnother) {
  // The second page claims 20000 x 20000 pixels: its header measures it, its pixels are over
  // the decode budget, and drawing it must not show the first page in its place.
  const QString path = dir_ + "/huge-second-page.tif";
  ASSERT_TRUE(fixtures::WriteTiffWithHugeSecondPage(path, fixtures::SolidPicture(40, 20, Qt::red), 20000, 20000));
  ASSERT_EQ(decoder_.GetPageCount(path), 2);
  // Both pages measure as at 72 dpi: 40 / 72 x 254 = 141.1 here, and 20000 / 72 x 254 = 70555.6
  // for the second page.
  EXPECT_EQ(decoder_.GetPhysicalSize(path, 0), (RECT{0, 0, 141, 70}));
  EXPECT_EQ(decoder_.GetPhysicalSize(path, 1), (RECT{0, 0, 70555, 70555}));
  BackBuffer buffer(40, 20);
  DrawRequest request = RequestFor(path, buffer.dc, 4, 40, 20);
  request.frameIndex = 1;
  EXPECT_EQ(decoder_.Draw(request), FALSE);
  EXPECT_NE(buffer.At(20, 10), qRgb(255, 0, 0));
}

TEST_F(GdiplusDecoderTest, PixelsThatCannotBeDecodedAreAFailureEverywhere) {
  const QString cmyk = dir_ + "/cmyk16.tif", damaged = dir_ + "/damaged-strips.tif";
  ASSERT_TRUE(fixtures::WriteLayoutTiff(cmyk, fixtures::QuadrantPicture(64, 64), fixtures::TiffLayout::Cmyk, 16));
  fixtures::PictureOptions deflate;
  deflate.tiffCompressed = true;
  ASSERT_TRUE(fixtures::WriteTiff(damaged, {fixtures::QuadrantPicture(64, 64)}, deflate));
  ASSERT_TRUE(fixtures::DamageTiffStrips(damaged));
  for (const QString& path : {cmyk, damaged}) {
    SCOPED_TRACE(path.toStdString());
    // Without this check, a file that could not be opened at all would give the same three
    // refusals and hide what is tested.
    ASSERT_FALSE(decoder_.GetPhysicalSize(path, 0).IsEmpty());  // the header reads
    BackBuffer buffer(64, 64);
    const DrawRequest request = RequestFor(path, buffer.dc, 7, 64, 64);
    EXPECT_EQ(decoder_.Draw(request), FALSE);
    EXPECT_EQ(decoder_.Print(request), FALSE);
    EXPECT_EQ(decoder_.DrawThumbnail(request), FALSE);
  }
}

TEST_F(GdiplusDecoderTest, SizeAt72DpiIgnoresResolutionAndOrientation) {
  fixtures::PictureOptions options;
  options.xDpi = options.yDpi = 300;
  options.orientation = 6;
  const QString path = Jpeg("720.jpg", 720, 720, options);
  // 720 / 72 x 254 = 2540; the 300 dpi stored in the file would give 609.
  EXPECT_EQ(decoder_.GetSizeAt72Dpi(path, 0), (RECT{0, 0, 2540, 2540}));
}

TEST_F(GdiplusDecoderTest, TiffLayoutTestWantsFiveTimesThePictureSize) {
  fixtures::PictureOptions options;
  // The same 100 x 100 picture passes at 204,800 bytes and fails at 102,400, so the limit lies
  // between them. The third file has the size that passes, but its strips are compressed.
  options.padToSize = 200 * 1024;
  const QString large = dir_ + "/padded200.tif", small = dir_ + "/padded100.tif", packed = dir_ + "/packed.tif";
  ASSERT_TRUE(fixtures::WriteTiff(large, {fixtures::QuadrantPicture(100, 100)}, options));
  options.padToSize = 100 * 1024;
  ASSERT_TRUE(fixtures::WriteTiff(small, {fixtures::QuadrantPicture(100, 100)}, options));
  options.padToSize = 200 * 1024;
  options.tiffCompressed = true;
  ASSERT_TRUE(fixtures::WriteTiff(packed, {fixtures::QuadrantPicture(100, 100)}, options));
  EXPECT_TRUE(decoder_.PassesTiffLayoutTest(large));
  EXPECT_FALSE(decoder_.PassesTiffLayoutTest(small));
  EXPECT_FALSE(decoder_.PassesTiffLayoutTest(packed));
  fixtures::PictureOptions paddedJpeg;
  paddedJpeg.padToSize = 200 * 1024;
  // Padded to the size that passed above, with a hundredth of the pixels, so it is not refused for
  // being too small: it is no TIFF.
  EXPECT_FALSE(decoder_.PassesTiffLayoutTest(Jpeg("large.jpg", 10, 10, paddedJpeg)));
}

TEST_F(GdiplusDecoderTest, ThumbnailIsTurnedButNotFilled) {
  fixtures::PictureOptions options;
  options.orientation = 6;
  const QString path = Jpeg("thumb.jpg", 400, 300, options);
  BackBuffer buffer(40, 40);
  DrawRequest request = RequestFor(path, buffer.dc, 4, 0, 0);
  request.drawRect = {10, 10, 40, 40};
  ASSERT_EQ(decoder_.DrawThumbnail(request), TRUE);
  EXPECT_EQ(buffer.At(2, 2), qRgb(0, 0, 0));
  // The test sets no quarterTurns, so the turn seen comes from orientation 6 alone.
  EXPECT_EQ(buffer.QuadrantsIn({9, 9, 40, 40}), kTurnedOnce);
}

// The main picture is plain grey: quadrant colours can only come from the embedded thumbnail,
// which stands in only when it shows the same frame at no less than the size drawn. A DCF
// camera's 160 × 120 thumbnail of a 3:2 picture shows the frame between black bars.
TEST_F(GdiplusDecoderTest, ThumbnailUsesTheCamerasOwnWhenItIsTheSameFrameAndLargeEnough) {
  // Frame fills the embedded picture from edge to edge, DcfBars sets the main picture's shape
  // between bars, and BarsOfAnotherFrame has the bars that a 16:9 picture (160 x 90) needs.
  enum class Embedded { Frame, DcfBars, BarsOfAnotherFrame };
  struct Case {
    const char* name;
    int orientation;
    QSize picture;
    QSize embedded;
    Embedded kind;
    // The size drawn, with its sides already swapped for orientations 5 and 6. Between DCF bars a
    // 3:2 picture fills about 106 of the 120 rows, so a 158 x 105 cell can use it and a 160 x 110
    // cell cannot. A 2:3 picture fills 80 of the 160 columns, enough for a cell 78 wide.
    QSize cell;
    bool embeddedUsed;
    Quadrants seen;  // when used
  } cases[] = {{"fits", 1, {400, 300}, {160, 120}, Embedded::Frame, {80, 60}, true, kUpright},
               {"turned by orientation", 6, {400, 300}, {160, 120}, Embedded::Frame, {60, 80}, true, kTurnedOnce},
               {"mirrored by orientation", 2, {400, 300}, {160, 120}, Embedded::Frame, {80, 60}, true, {1, 0, 3, 2}},
               {"transposed by orientation", 5, {400, 300}, {160, 120}, Embedded::Frame, {60, 80}, true, {0, 2, 1, 3}},
               {"cell larger than it", 1, {400, 300}, {160, 120}, Embedded::Frame, {200, 150}, false, {}},
               {"another frame (letterboxed)", 1, {400, 300}, {160, 160}, Embedded::Frame, {80, 60}, false, {}},
               {"3:2 between DCF bars", 1, {600, 400}, {160, 120}, Embedded::DcfBars, {158, 105}, true, kUpright},
               {"3:2 between DCF bars, turned", 6, {600, 400}, {160, 120}, Embedded::DcfBars, {105, 158}, true, kTurnedOnce},
               {"DCF frame smaller than the cell", 1, {600, 400}, {160, 120}, Embedded::DcfBars, {160, 110}, false, {}},
               {"2:3 between DCF side bars", 1, {400, 600}, {160, 120}, Embedded::DcfBars, {78, 118}, true, kUpright},
               {"16:9 bars around a 3:2 picture", 1, {600, 400}, {160, 120}, Embedded::BarsOfAnotherFrame, {80, 53}, false, {}},
               {"3:2 thumbnail without bars of a 3:2 picture in 4:3", 1, {600, 400}, {160, 120}, Embedded::Frame, {80, 53}, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::PictureOptions options;
    options.orientation = c.orientation;
    const QString path = dir_ + "/" + c.name + ".jpg";
    QImage embedded = fixtures::QuadrantPicture(c.embedded.width(), c.embedded.height());
    if (c.kind == Embedded::DcfBars)
      embedded = fixtures::DcfThumbnail(fixtures::QuadrantPicture(c.picture.width(), c.picture.height()));
    if (c.kind == Embedded::BarsOfAnotherFrame) embedded = fixtures::DcfThumbnail(fixtures::QuadrantPicture(160, 90));
    ASSERT_TRUE(fixtures::WriteCameraJpeg(path, fixtures::SolidPicture(c.picture.width(), c.picture.height(), Qt::gray),
                                          embedded, options));
    BackBuffer buffer(c.cell.width() + 1, c.cell.height() + 1);
    DrawRequest request = RequestFor(path, buffer.dc, 4, 0, 0);
    request.drawRect = {1, 1, c.cell.width() + 1, c.cell.height() + 1};
    ASSERT_EQ(decoder_.DrawThumbnail(request), TRUE);
    if (c.embeddedUsed)
      EXPECT_EQ(buffer.QuadrantsIn({0, 0, c.cell.width(), c.cell.height()}), c.seen);
    else
      EXPECT_EQ(QColor(buffer.At(c.cell.width() / 2, c.cell.height() / 2)).red(), QColor(Qt::gray).red());
  }
}

TEST_F(GdiplusDecoderTest, PrintReportsProgressAndDrawsIntoTheDrawRectangle) {
  const QString path = Jpeg("print.jpg", 64, 64);
  std::vector<int> reports;
  // The callback holds a reference to the local vector, while decoder_ lives longer than the test
  // body, so nothing may print through this decoder once the body has ended.
  decoder_.SetPrintProgress([&](int percent) { reports.push_back(percent); });
  BackBuffer page(64, 64);
  ASSERT_EQ(decoder_.Print(RequestFor(path, page.dc, 4, 64, 64)), TRUE);
  // Order and number count as well as the values: a repeated or skipped report fails the
  // comparison.
  EXPECT_EQ(reports, (std::vector<int>{0, 25, 50, 75, 100}));
  EXPECT_EQ(page.QuadrantsIn({0, 0, 64, 64}), kUpright);
}

}  // namespace
