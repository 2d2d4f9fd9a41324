// The colour chart through every engine: what a thumbnail and a drawn picture show on an sRGB
// screen, patch by patch, against LittleCMS's own conversion of the samples the file stores.
#include "imaging/ImageAccess.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/ColourChart.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace colour_chart;
using imagingtest::BackBuffer;
using imagingtest::RequestFor;

// The bounds every managed picture keeps to.
void ExpectChartColours(const std::vector<CieLab>& shown, const std::vector<CieLab>& reference) {
  ASSERT_EQ(shown.size(), PatchColours().size());
  ASSERT_EQ(reference.size(), PatchColours().size());
  const DeltaESummary difference = CompareColours(shown, reference);
  EXPECT_LE(difference.mean, 1.0);
  EXPECT_LE(difference.max, 3.0);
}

struct Engine {
  const char* name;
  uint16_t jpegCode, tiffCode;  // the codes that route drawing and thumbnails to it
};
constexpr Engine kEngines[] = {{"built-in", 4, 7}, {"second", 3, 6}};

class ColourManagementTest : public ::testing::Test {
 protected:
  QString dir_ = testenv::MakeTempDir("colour-management");
  std::vector<Chart> charts_ = WriteEveryChart(dir_);
  ImageAccess access_;
};

TEST_F(ColourManagementTest, ThumbnailsAndDrawnPicturesShowTheChartInItsOwnColoursInEveryEngine) {
  ASSERT_EQ(charts_.size(), 12u);
  for (const Engine& engine : kEngines)
    for (const Chart& chart : charts_) {
      SCOPED_TRACE(std::string(engine.name) + " engine, " + chart.Name().toStdString());
      const uint16_t code = chart.format == Format::Jpeg ? engine.jpegCode : engine.tiffCode;
      const std::vector<CieLab> reference = ReferenceColours(chart, IccProfile::Srgb());
      // A thumbnail a quarter of the chart's sides, drawn from a reduced decoding.
      BackBuffer thumbnail(kWidth / 4, kHeight / 4);
      ASSERT_EQ(access_.DrawThumbnail(RequestFor(chart.path, thumbnail.dc, code, kWidth / 4, kHeight / 4)), TRUE);
      ExpectChartColours(ShownColours(*thumbnail.dc.Surface(), IccProfile::Srgb()), reference);
      BackBuffer drawn(kWidth, kHeight);
      ASSERT_EQ(access_.DrawImage(RequestFor(chart.path, drawn.dc, code, kWidth, kHeight)), TRUE);
      ExpectChartColours(ShownColours(*drawn.dc.Surface(), IccProfile::Srgb()), reference);
    }
}

// What cameras write without a profile: Exif colour space "uncalibrated" and interop index R03.
TEST_F(ColourManagementTest, AnUntaggedPictureWithTheAdobeExifTagsIsShownAsAdobeRgb) {
  const Chart chart{Space::AdobeRgb, Format::Jpeg, dir_ + "/camera-adobe.jpg"};
  ASSERT_TRUE(WriteChart(chart.path, chart.space, chart.format, false));
  ASSERT_TRUE(fixtures::WriteExif(chart.path, {fixtures::Short(40961, 65535)}, "Photo"));
  ASSERT_TRUE(fixtures::WriteExif(chart.path, {fixtures::Ascii(1, "R03")}, "Iop"));
  const std::vector<CieLab> reference = ReferenceColours(chart, IccProfile::Srgb());
  for (const Engine& engine : kEngines) {
    SCOPED_TRACE(engine.name);
    BackBuffer drawn(kWidth, kHeight);
    ASSERT_EQ(access_.DrawImage(RequestFor(chart.path, drawn.dc, engine.jpegCode, kWidth, kHeight)), TRUE);
    ExpectChartColours(ShownColours(*drawn.dc.Surface(), IccProfile::Srgb()), reference);
  }
  // Without the tags the same samples are sRGB: the green patch shows duller than Adobe's.
  const Chart untagged{Space::AdobeRgb, Format::Jpeg, dir_ + "/untagged.jpg"};
  ASSERT_TRUE(WriteChart(untagged.path, untagged.space, untagged.format, false));
  BackBuffer drawn(kWidth, kHeight);
  ASSERT_EQ(access_.DrawImage(RequestFor(untagged.path, drawn.dc, 4, kWidth, kHeight)), TRUE);
  EXPECT_GT(CompareColours(ShownColours(*drawn.dc.Surface(), IccProfile::Srgb()), reference).max, 5);
}

// A camera RAW's preview is shown by the camera engine in the colours the RAW's Exif names.
TEST_F(ColourManagementTest, ARawPreviewIsShownInTheColoursOfTheCamera) {
  const Chart adobe{Space::AdobeRgb, Format::Tiff, dir_ + "/adobe-samples.tif"};
  ASSERT_TRUE(WriteChart(adobe.path, adobe.space, adobe.format, false));
  QImage samples(adobe.path);
  ASSERT_FALSE(samples.isNull());
  const QString raw = dir_ + "/camera.kd2";
  fixtures::RawOptions options;
  options.exif = {fixtures::Short(40961, 65535)};
  ASSERT_TRUE(fixtures::WriteRaw(raw, samples, options));
  ASSERT_TRUE(fixtures::WriteExif(raw, {fixtures::Ascii(1, "R03")}, "Iop"));
  BackBuffer thumbnail(kWidth / 2, kHeight / 2);
  ASSERT_EQ(access_.DrawThumbnail(RequestFor(raw, thumbnail.dc, 1, kWidth / 2, kHeight / 2)), TRUE);
  ExpectChartColours(ShownColours(*thumbnail.dc.Surface(), IccProfile::Srgb()),
                     ReferenceColours(adobe, IccProfile::Srgb()));
}

}  // namespace
