/*
 * Tests the colour and contrast correction from its 8-bit and 16-bit records up to the drawn
 * picture. The record tests turn a packed DIB into a record and back, the next ones correct a DIB
 * or a LEAD bitmap in place, and the last draws through the decoders with and without the
 * correction flag. The colour cast tests share one measure: CastRamp builds a tinted ramp, MeansOf
 * averages its channels, and the spread between those averages has to shrink to a set fraction.
 */
#include "imaging/GdiplusDecoder.h"
#include "imaging/ImageCorrection.h"
#include "imaging/LeadDecoder.h"
#include "platform/lead/LBitmapBase.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<PackedDib> DibOf(const QImage& picture) { return PackedDib::FromImage(picture); }

struct Means {
  double red = 0, green = 0, blue = 0;
  // Zero for a picture that is neutral on average. The ramp from 60 to 200 used below has means
  // near 162, 130 and 78, a spread of about 84.
  double Spread() const { return std::max({red, green, blue}) - std::min({red, green, blue}); }
};

// The picture must hold at least one pixel, because the sums are divided by the pixel count.
Means MeansOf(const QImage& picture) {
  Means means;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      means.red += qRed(pixel);
      means.green += qGreen(pixel);
      means.blue += qBlue(pixel);
    }
  const double count = double(picture.width()) * picture.height();
  return {means.red / count, means.green / count, means.blue / count};
}

// A grey ramp from `low` to `high`, seen through a colour cast.
QImage CastRamp(int low, int high, double redGain, double blueGain) {
  QImage picture(64, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      // The integer steps reach both ends exactly: from 60 to 200, x = 0 gives 60 and x = 63 gives
      // 60 + 140 * 63 / 63 = 200.
      const int grey = low + (high - low) * x / 63;
      // The cap matters because qRgb keeps only the low 8 bits of a value: grey 220 at gain 1.25
      // is 275 and would wrap to 19. Grey 200 gives red 250, still below the cap.
      picture.setPixel(x, y, qRgb(std::min(255, int(grey * redGain)), grey, std::min(255, int(grey * blueGain))));
    }
  return picture;
}

TEST(CorrectionRecords, OnePixelStridesAndSampleScaling) {
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.setPixel(0, 0, qRgb(255, 128, 1));  // B, G, R = 1, 128, 255
  const auto dib = DibOf(pixel);
  ASSERT_NE(dib, nullptr);
  CorrectionImage* shallow = DibToImage(*dib);
  CorrectionImage* deep = DibToDeepImage(*dib);
  ASSERT_NE(shallow, nullptr);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(shallow->stride, 16);
  EXPECT_EQ(deep->stride, 32);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(deep->data) % 16, 0u);
  // Joins two bytes, low byte first. An 8-bit value becomes the high byte of its sample, so 128
  // turns into 128 * 256 = 32768 and 255 into 65280, not 65535.
  const auto sample = [&](int index) { return deep->data[2 * index] | (deep->data[2 * index + 1] << 8); };
  EXPECT_EQ(sample(0), 256);
  EXPECT_EQ(sample(1), 32768);
  EXPECT_EQ(sample(2), 65280);
  deep->data[0] = 0xAB;  // a corrected sample of 0x12AB keeps its high byte
  deep->data[1] = 0x12;
  const auto back = ImageToDib(*deep);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->StoredRow(0)[0], 0x12);
  FreeCorrectionImage(shallow);
  FreeCorrectionImage(deep);
  // Freeing also clears the caller's pointer.
  EXPECT_EQ(deep, nullptr);
}

TEST(CorrectionRecords, OddWidthsRoundTripThroughBothLayouts) {
  const QImage picture = fixtures::QuadrantPicture(5, 3);
  const auto dib = DibOf(picture);
  ASSERT_NE(dib, nullptr);
  for (auto toRecord : {DibToImage, DibToDeepImage}) {
    CorrectionImage* record = toRecord(*dib);
    ASSERT_NE(record, nullptr);
    const auto back = ImageToDib(*record);
    ASSERT_NE(back, nullptr);
    // Comparing bytes shows that widening to 16 bits and narrowing again changes no value, and
    // that the record's own stride does not reach the DIB.
    EXPECT_EQ(back->Bytes(), dib->Bytes());
    FreeCorrectionImage(record);
  }
}

TEST(ApplyImageCorrection, APictureNeedingNothingKeepsItsDib) {
  // Neutral, and already spread evenly over 0 to 255, so there is no cast to remove and no range
  // to stretch.
  QImage ramp(256, 4, QImage::Format_RGB32);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 4; ++y) ramp.setPixel(x, y, qRgb(x, x, x));
  auto dib = DibOf(ramp);
  ASSERT_NE(dib, nullptr);
  const PackedDib* before = dib.get();
  const QByteArray bytes = dib->Bytes();
  EXPECT_EQ(ApplyImageCorrection(dib), TRUE);
  // The call takes the owning pointer by reference and could put a new DIB in it; here the very
  // same object has to stay.
  EXPECT_EQ(dib.get(), before);
  EXPECT_EQ(dib->Bytes(), bytes);
}

TEST(ApplyImageCorrection, ACastComesOutMoreNeutralAndACompressedRangeSpreads) {
  const QImage cast = CastRamp(60, 200, 1.25, 0.6);
  auto dib = DibOf(cast);
  ASSERT_EQ(ApplyImageCorrection(dib), TRUE);
  // Read through dib after the call, since the object it owns may have been replaced.
  const QImage corrected = dib->ToImage();
  EXPECT_LT(MeansOf(corrected).Spread(), MeansOf(cast).Spread() / 4);
  // Green ran from 60 to 200 before, so the dark end must drop by at least 50 and the bright end
  // rise by at least 45.
  EXPECT_LE(qGreen(corrected.pixel(0, 0)), 10);
  EXPECT_GE(qGreen(corrected.pixel(63, 0)), 245);
}

TEST(ApplyImageCorrection, NoPictureIsAFailure) {
  std::unique_ptr<PackedDib> none;
  // An empty pointer is answered with FALSE, unlike a picture that needs no change, which gives
  // TRUE.
  EXPECT_EQ(ApplyImageCorrection(none), FALSE);
}

TEST(CorrectLeadBitmap, RebuildsTheBitmapCorrectedWithItsResolution) {
  const QString path = testenv::MakeTempDir("correct-lead") + "/cast.tif";
  fixtures::PictureOptions options;
  options.xDpi = options.yDpi = 200;
  ASSERT_TRUE(fixtures::WriteTiff(path, {CastRamp(60, 200, 1.25, 0.6)}, options));
  LeadDecoder engine;
  LBitmapBase bitmap;
  ASSERT_EQ(bitmap.Load(path), SUCCESS);
  EXPECT_EQ(CorrectLeadBitmap(bitmap), TRUE);
  ASSERT_TRUE(bitmap.IsAllocated());
  // Pixels alone carry no resolution, so the rebuilt bitmap has to be given the 200 dpi that came
  // with the file.
  EXPECT_EQ(bitmap.GetXResolution(), 200);
  EXPECT_LT(MeansOf(bitmap.Render()).Spread(), MeansOf(CastRamp(60, 200, 1.25, 0.6)).Spread() / 4);
}

TEST(CorrectedDrawing, BothEnginesDrawTheCorrectedPicture) {
  const QString path = testenv::MakeTempDir("correct-draw") + "/cast.tif", large = path + ".large.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {CastRamp(60, 200, 1.25, 0.6)}));
  // Four times the rectangle each way: the screen path corrects it at the rectangle's size.
  ASSERT_TRUE(fixtures::WriteTiff(large, {CastRamp(60, 200, 1.25, 0.6).scaled(256, 64)}));
  GdiplusDecoder gdiplus;
  LeadDecoder lead;
  for (const auto& [decoder, picture] : std::initializer_list<std::pair<ImageDecoder*, QString>>{
           {&gdiplus, path}, {&lead, path}, {&gdiplus, large}}) {
    SCOPED_TRACE(picture.toStdString());
    imagingtest::BackBuffer plain(64, 16), corrected(64, 16);
    DrawRequest request = imagingtest::RequestFor(picture, plain.dc, 7, 64, 16);
    ASSERT_EQ(decoder->Draw(request), TRUE);
    // Only the target and the flag change between the two draws, so a difference in colour comes
    // from the correction.
    request.dc = &corrected.dc;
    request.flags = kDrawWithCorrection;
    ASSERT_EQ(decoder->Draw(request), TRUE);
    // Leaves out a border of 2 pixels, keeping x from 2 to 61 and y from 2 to 13, so blending at
    // the edges does not count.
    EXPECT_LT(MeansOf(corrected.dc.Surface()->copy(2, 2, 60, 12)).Spread(),
              MeansOf(plain.dc.Surface()->copy(2, 2, 60, 12)).Spread() / 2);
  }
}

}  // namespace
