/*
 * Draws, prints and measures small pictures of known colours with LeadDecoder and checks what
 * arrives in an off-screen buffer. The drawing tests write a picture into the fixture's temporary
 * folder, build a request that ties its path to the buffer's device context, then read colours or
 * quadrant numbers back. Two tests run GdiplusDecoder over the same file, so a difference between
 * the engines fails them.
 */
#include "imaging/GdiplusDecoder.h"
#include "imaging/LeadDecoder.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using imagingtest::BackBuffer;
using imagingtest::RequestFor;

class LeadDecoderTest : public ::testing::Test {
 protected:
  QString dir_ = testenv::MakeTempDir("lead-decoder");
  LeadDecoder decoder_;
};

TEST_F(LeadDecoderTest, ThirdPageOfAMultiPageTiffThroughBothEngines) {
  const QString path = dir_ + "/pages.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::SolidPicture(40, 40, Qt::red), fixtures::SolidPicture(40, 40, Qt::green),
                                         fixtures::SolidPicture(72, 36, Qt::blue)}));
  GdiplusDecoder gdiplus;
  // The list type is spelled out because the two addresses differ in type, so no common element
  // type could be deduced.
  for (ImageDecoder* decoder : std::initializer_list<ImageDecoder*>{&gdiplus, &decoder_}) {
    EXPECT_EQ(decoder->GetPageCount(path), 3);
    // Page indexes start at 0. At 72 dpi the third page gives 72 * 254 / 72 = 254 by 127 tenths of
    // a millimetre; a 40 pixel page would give 141.
    EXPECT_EQ(decoder->GetPhysicalSize(path, 2), (RECT{0, 0, 254, 127}));
    BackBuffer buffer(50, 50);
    DrawRequest request = RequestFor(path, buffer.dc, 6, 50, 50);
    request.frameIndex = 2;
    ASSERT_EQ(decoder->Draw(request), TRUE);
    EXPECT_EQ(buffer.At(25, 25), qRgb(0, 0, 255));
  }
}

TEST_F(LeadDecoderTest, TurnsByTheOrientationThenTheRequestedQuarterTurns) {
  const QString path = dir_ + "/turned.jpg";
  fixtures::PictureOptions options;
  options.orientation = 6;
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(80, 80), options));
  BackBuffer buffer(60, 60);
  DrawRequest request = RequestFor(path, buffer.dc, 3, 60, 60);
  // Orientation 6 is already one clockwise quarter turn, so two more make three.
  request.quarterTurns = 2;
  ASSERT_EQ(decoder_.Draw(request), TRUE);
  EXPECT_EQ(buffer.QuadrantsIn({0, 0, 60, 60}), fixtures::kTurnedThrice);
}

TEST_F(LeadDecoderTest, BothEnginesDrawThePictureAlike) {
  const QString path = dir_ + "/same.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(120, 80)}));
  GdiplusDecoder gdiplus;
  for (int turns = 0; turns < 4; ++turns) {
    BackBuffer fromLead(90, 70), fromGdiplus(90, 70);
    DrawRequest request = RequestFor(path, fromLead.dc, 6, 0, 0);
    request.drawRect = {5, 5, 85, 65};
    request.quarterTurns = turns;
    ASSERT_EQ(decoder_.Draw(request), TRUE);
    // Only the target changes, so both engines get the same path, rectangle and turns.
    request.dc = &fromGdiplus.dc;
    ASSERT_EQ(gdiplus.Draw(request), TRUE);
    const auto seen = fromLead.QuadrantsIn(request.drawRect);
    EXPECT_EQ(seen, fromGdiplus.QuadrantsIn(request.drawRect)) << turns << " turns";
    // Two equally wrong buffers would also compare equal, so no sample may be -1, the value for no
    // known quadrant.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), -1), 0);
  }
}

TEST_F(LeadDecoderTest, PrintGoesIntoThePrintRectangleWithProgress) {
  const QString path = dir_ + "/print.tif";
  ASSERT_TRUE(fixtures::WriteTiff(path, {fixtures::QuadrantPicture(64, 64)}));
  std::vector<int> reports;
  // The callback refers to a local of this test while decoder_ outlives the test body, so nothing
  // may print after it returns.
  decoder_.SetPrintProgress([&](int percent) { reports.push_back(percent); });
  BackBuffer page(100, 100);
  DrawRequest request = RequestFor(path, page.dc, 6, 0, 0);
  request.printRect = {20, 20, 84, 84};
  // A decoy: (5, 5) lies in drawRect but outside printRect, so black there shows that Print did
  // not use drawRect.
  request.drawRect = {0, 0, 10, 10};
  ASSERT_EQ(decoder_.Print(request), TRUE);
  EXPECT_EQ(reports, (std::vector<int>{0, 25, 50, 75, 100}));
  EXPECT_EQ(page.At(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(page.QuadrantsIn(request.printRect), fixtures::kUpright);
}

TEST_F(LeadDecoderTest, DeepColourMeansSixteenBitSamples) {
  const QString deep = dir_ + "/deep.tif", plain = dir_ + "/plain.tif";
  fixtures::PictureOptions options;
  options.tiffBitsPerSample = 16;
  ASSERT_TRUE(fixtures::WriteTiff(deep, {fixtures::QuadrantPicture(8, 8)}, options));
  ASSERT_TRUE(fixtures::WriteTiff(plain, {fixtures::QuadrantPicture(8, 8)}));
  EXPECT_EQ(decoder_.IsDeepColourFile(deep), TRUE);
  EXPECT_EQ(decoder_.IsDeepColourFile(plain), FALSE);
  EXPECT_EQ(decoder_.IsDeepColourFile(dir_ + "/missing.tif"), FALSE);
  // Grey with or without alpha: the bits per sample decide, not the bits per pixel.
  using fixtures::TiffLayout;
  // Grey at 16 bits and grey with alpha at 8 both take 16 bits a pixel, yet only the first is
  // deep.
  const struct {
    TiffLayout layout;
    int bitsPerSample;
    BOOL deep;
  } layouts[] = {{TiffLayout::Grey, 8, FALSE},
                 {TiffLayout::Grey, 16, TRUE},
                 {TiffLayout::GreyAlpha, 8, FALSE},
                 {TiffLayout::GreyAlpha, 16, TRUE}};
  for (const auto& c : layouts) {
    const QString path = dir_ + QString("/layout%1-%2.tif").arg(int(c.layout)).arg(c.bitsPerSample);
    ASSERT_TRUE(fixtures::WriteLayoutTiff(path, fixtures::QuadrantPicture(8, 8), c.layout, c.bitsPerSample));
    EXPECT_EQ(decoder_.IsDeepColourFile(path), c.deep) << path.toStdString();
  }
}

}  // namespace
