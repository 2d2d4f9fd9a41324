/*
 * Pictures are written to a temporary folder by the fixtures, loaded with GpBitmap and checked for
 * size, resolution, metadata, frames and samples. Two tests go on to draw the bitmap through a
 * GpGraphics onto a MemoryDC and read the result from the DC's surface; another saves through
 * SaveImageToFile and loads the file again. Every test here runs between the GdiplusStartup and
 * GdiplusShutdown of its fixture. Samples from JPEG files are compared with bounds or a tolerance
 * because that format is lossy, those from TIFF files exactly.
 */
#include "platform/gdi/MemoryDC.h"
#include "platform/gdiplus/Encoders.h"
#include "platform/gdiplus/GpBitmap.h"
#include "platform/gdiplus/GpGraphics.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QColorSpace>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so MakeTempDir runs again each time and
// token_ is filled by that test's own startup before TearDown hands it back.
class GdiplusTest : public ::testing::Test {
 protected:
  void SetUp() override { GdiplusStartup(&token_, {}); }
  void TearDown() override { GdiplusShutdown(token_); }
  QString dir_ = testenv::MakeTempDir("gdiplus");
  uintptr_t token_ = 0;
};

TEST_F(GdiplusTest, ReadsSizeAndResolutionWithoutApplyingOrientation) {
  const QString path = dir_ + "/turned.jpg";
  fixtures::PictureOptions options;
  options.xDpi = 300;
  options.yDpi = 150;
  // Exif orientation 6 asks a viewer for a quarter turn clockwise. Had loading applied it, the
  // size below would read 40 × 60.
  options.orientation = 6;
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(60, 40), options));
  auto bitmap = GpBitmap::FromFile(path, false);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 60u);
  EXPECT_EQ(bitmap->Height(), 40u);
  EXPECT_DOUBLE_EQ(bitmap->HorizontalResolution(), 300);
  EXPECT_DOUBLE_EQ(bitmap->VerticalResolution(), 150);
  const QImage pixels = bitmap->Pixels();
  EXPECT_EQ(pixels.size(), QSize(60, 40));
  EXPECT_GT(qRed(pixels.pixel(5, 5)), 200);  // stored top-left stays top-left
  ASSERT_EQ(bitmap->RotateFlip(Rotate90FlipNone), Ok);
  EXPECT_EQ(bitmap->Width(), 40u);
  // A clockwise quarter turn of a picture 40 high moves stored pixel (x, y) to (39 - y, x), so the
  // pixel checked at (5, 5) above is now at (34, 5).
  EXPECT_GT(qRed(bitmap->Pixels().pixel(34, 5)), 200);  // the top-left quadrant is now top-right
}

TEST_F(GdiplusTest, PropertyItemsCarryTypeAndLittleEndianBytes) {
  const QString path = dir_ + "/exif.jpg";
  fixtures::PictureOptions options;
  options.exif = {fixtures::Ascii(272, "Model Z"), fixtures::SRational(37380, -2, 3), fixtures::Short(34855, 400)};
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(16, 16), options));
  auto bitmap = GpBitmap::FromFile(path, false);
  ASSERT_NE(bitmap, nullptr);
  const auto model = bitmap->GetPropertyItem(272);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->type, PropertyTagTypeASCII);
  // The explicit length of 8 keeps the closing NUL, which counts as part of an ASCII item's value:
  // seven characters and the NUL.
  EXPECT_EQ(model->value, QByteArray("Model Z\0", 8));
  const auto bias = bitmap->GetPropertyItem(37380);
  ASSERT_TRUE(bias);
  EXPECT_EQ(bias->type, PropertyTagTypeSRational);
  const auto* bytes = reinterpret_cast<const uchar*>(bias->value.constData());
  // A rational is two 32-bit integers, numerator first. Reading them as signed matters here: -2
  // would otherwise come out as 4294967294.
  EXPECT_EQ(qFromLittleEndian<int32_t>(bytes), -2);
  EXPECT_EQ(qFromLittleEndian<int32_t>(bytes + 4), 3);
  // No item with this tag was given to the fixture, so the lookup must come back empty.
  EXPECT_FALSE(bitmap->GetPropertyItem(33432));
}

TEST_F(GdiplusTest, SelectsFramesOfMultiPageTiff) {
  const QString path = dir_ + "/pages.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::SolidPicture(10, 10, Qt::red), fixtures::SolidPicture(20, 12, Qt::green),
                                         fixtures::SolidPicture(30, 14, Qt::blue)}));
  auto bitmap = GpBitmap::FromFile(path, false);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->FrameCount(), 3u);
  // Frames count from 0: index 2 is the third page, 30 pixels wide and blue, and index 3 is one
  // past the end. The three pages differ in width and colour, so a wrong page can't pass for the
  // right one.
  ASSERT_EQ(bitmap->SelectActiveFrame(2), Ok);
  EXPECT_EQ(bitmap->Width(), 30u);
  EXPECT_EQ(bitmap->Pixels().pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_NE(bitmap->SelectActiveFrame(3), Ok);
}

TEST_F(GdiplusTest, DecodesJpegAtReducedScaleForSmallTargets) {
  const QString path = dir_ + "/large.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(1600, 1200)));
  auto bitmap = GpBitmap::FromFile(path, false);
  ASSERT_NE(bitmap, nullptr);
  const QImage small = bitmap->Pixels(QSize(160, 120));
  // The requested size is a minimum, not an exact result. Any width from 160 to 400 passes, so the
  // decoder may choose its own step, but it must shrink to at least a quarter of 1600.
  EXPECT_LE(small.width(), 400);
  EXPECT_GE(small.width(), 160);
  // Half scale would give 800 × 600, less than the 1000 × 800 asked for, so the picture must come
  // back whole.
  EXPECT_EQ(bitmap->Pixels(QSize(1000, 800)).size(), QSize(1600, 1200));
}

TEST_F(GdiplusTest, ReadsSixteenBitTiff) {
  const QString path = dir_ + "/deep.tif";
  fixtures::PictureOptions options;
  options.tiffBitsPerSample = 16;
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::SolidPicture(8, 8, QColor(200, 100, 50))}, options));
  auto bitmap = GpBitmap::FromFile(path, false);
  ASSERT_NE(bitmap, nullptr);
  // The match is exact: going through 16-bit samples and back must not shift a value by even one
  // step.
  EXPECT_EQ(bitmap->Pixels().pixel(3, 3), qRgb(200, 100, 50));
}

TEST_F(GdiplusTest, DrawsIntoDeviceContextRectangle) {
  const QString path = dir_ + "/draw.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(200, 200)));
  auto bitmap = GpBitmap::FromFile(path, false);
  ASSERT_NE(bitmap, nullptr);
  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(50, 50));
  GpGraphics graphics(dc);
  ASSERT_EQ(graphics.FillRectangle(0xFFFFFFFF, 0, 0, 50, 50), Ok);
  ASSERT_EQ(graphics.DrawImageRect(*bitmap, 10, 10, 20, 20), Ok);
  EXPECT_EQ(dc.Surface()->pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_GT(qRed(dc.Surface()->pixel(13, 13)), 200);
  // The picture shrinks tenfold into pixels 10 to 29, so its quadrants meet at 20. (13, 13) lies
  // in the top-left one and (13, 26) in the bottom-left one, while (2, 2) is outside and keeps the
  // white fill.
  EXPECT_GT(qBlue(dc.Surface()->pixel(13, 26)), 200);
}

TEST_F(GdiplusTest, SavesThroughEncodersByMimeType) {
  auto bitmap = GpBitmap::FromPixels(fixtures::QuadrantPicture(32, 32));
  ASSERT_NE(bitmap, nullptr);
  const QString jpeg = dir_ + "/out.jpg", tiff = dir_ + "/out.tif";
  EXPECT_EQ(SaveImageToFile(*bitmap, jpeg, "image/jpeg", {{EncoderParameterKind::Quality, 80}}), Ok);
  EXPECT_EQ(SaveImageToFile(*bitmap, tiff, "image/tiff", {{EncoderParameterKind::Compression, EncoderValueCompressionLZW}}),
            Ok);
  // This refused save names the file that the LZW save has just written. The reread below needs
  // that file intact, so a refusal must not truncate or replace it.
  EXPECT_EQ(SaveImageToFile(*bitmap, tiff, "image/tiff", {{EncoderParameterKind::Quality, 80}}), InvalidParameter);
  EXPECT_EQ(SaveImageToFile(*bitmap, dir_ + "/x.gif", "image/gif"), UnknownImageFormat);
  auto reread = GpBitmap::FromFile(tiff, false);
  ASSERT_NE(reread, nullptr);
  // LZW loses nothing, which is why whole images can be compared.
  EXPECT_EQ(reread->Pixels(), fixtures::QuadrantPicture(32, 32));
}

TEST_F(GdiplusTest, RefusesFilesThatAreNotPictures) {
  const QString path = dir_ + "/notes.jpg";
  // The name ends in .jpg but the content is text, so the content has to decide.
  ASSERT_TRUE(fixtures::WriteBytes(path, "just some text"));
  GpStatus status = Ok;
  EXPECT_EQ(GpBitmap::FromFile(path, false, &status), nullptr);
  EXPECT_EQ(status, UnknownImageFormat);
  // The same status variable is passed again and still holds UnknownImageFormat, so the second
  // failure must overwrite it.
  EXPECT_EQ(GpBitmap::FromFile(dir_ + "/missing.jpg", false, &status), nullptr);
  EXPECT_EQ(status, FileNotFound);
}

// Colour management keeps the stored samples and names their colours; drawing converts them to
// the screen's (sRGB under the offscreen platform).
TEST_F(GdiplusTest, ColourManagedLoadingNamesTheEmbeddedProfileAndDrawingConvertsToTheScreen) {
  QImage wide = fixtures::SolidPicture(16, 16, QColor(40, 200, 60));
  // setColorSpace only labels the image and leaves its samples alone, so 40, 200, 60 are now Adobe
  // RGB values.
  wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
  const QString path = dir_ + "/adobe.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, wide));
  auto plain = GpBitmap::FromFile(path, false), managed = GpBitmap::FromFile(path, true);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(managed, nullptr);
  EXPECT_EQ(plain->ColourProfile(), IccProfile::Srgb());
  EXPECT_EQ(managed->ColourProfile().Bytes(), QColorSpace(QColorSpace::AdobeRgb).iccProfile());
  const QRgb stored = managed->Pixels().pixel(8, 8);
  // The flag changes the profile reported, not the samples: both bitmaps return the same pixel.
  EXPECT_EQ(stored, plain->Pixels().pixel(8, 8));
  EXPECT_NEAR(qGreen(stored), 200, 4);

  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(16, 16));
  GpGraphics(dc).DrawImageRect(*managed, 0, 0, 16, 16);
  const QRgb shown = dc.Surface()->pixel(8, 8);
  // Adobe RGB's greens are wider than sRGB's: in sRGB terms the colour is purer.
  EXPECT_LT(qRed(shown), qRed(stored) - 20);
  // The margins exceed JPEG's small errors: with stored red near 40, the drawn red has to fall
  // below about 20.
  EXPECT_LT(qBlue(shown), qBlue(stored) - 10);
}

}  // namespace
