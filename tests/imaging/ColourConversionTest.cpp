// Copies written by the conversion keep the colours of their source: the colour chart converted
// to JPEG and TIFF, read back as its stored samples and the profile it carries.
#include "imaging/DecoderCodes.h"
#include "imaging/DrawRequest.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageCorrection.h"
#include "imaging/ImageExport.h"
#include "platform/gdiplus/PropertyItems.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/ColourChart.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using namespace colour_chart;

// The profile a copy carries; sRGB when it carries none.
IccProfile ProfileOfCopy(const QString& path) {
  const auto items = ReadPropertyItems(path);
  const auto profile = items.find(kIccProfileTag);
  if (profile == items.end()) return IccProfile::Srgb();
  return IccProfile::FromBytes(profile->second.value).value_or(IccProfile::Srgb());
}

// The copy's patches as its stored samples and its profile describe them.
std::vector<CieLab> ColoursOfCopy(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  return ShownColours(reader.read(), ProfileOfCopy(path));
}

class ColourConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    imagingtest::UseEnglishResources();
    QDir().mkpath(folder_);
    QDir().mkpath(workDir_);
  }
  ExportOutcome Export(const QString& path, ExportFormat format, int32_t edits = 0) {
    ExportSource source;
    source.path = path;
    source.decoderCode = path.endsWith(".jpg") ? kCodeJpeg : kCodeTiff;
    source.appliedEdits = edits;
    return ExportImage(source, folder_, format, 9, *access_.CameraRaw(), workDir_);
  }
  void ExpectSameColours(const QString& copy, const Chart& source) {
    const std::vector<CieLab> reference = ReferenceColours(source, IccProfile::Srgb());
    const DeltaESummary difference = CompareColours(ColoursOfCopy(copy), reference);
    EXPECT_LE(difference.mean, 1.0);
    EXPECT_LE(difference.max, 3.0);
  }

  QString root_ = testenv::MakeTempDir("colour-conversion");
  QString folder_ = root_ + "/out", workDir_ = root_ + "/work";
  ImageAccess access_;
};

TEST_F(ColourConversionTest, EveryChartConvertedToJpegAndTiffKeepsItsColours) {
  for (const Chart& chart : WriteEveryChart(root_))
    for (ExportFormat format : {ExportFormat::Jpeg, ExportFormat::Tiff}) {
      SCOPED_TRACE(chart.Name().toStdString() + (format == ExportFormat::Jpeg ? " to JPEG" : " to TIFF"));
      const ExportOutcome outcome = Export(chart.path, format);
      ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
      // An RGB copy carries its source's own profile; grey and CMYK become sRGB pixels.
      const bool rgb = chart.Profile().Model() == ColourModel::Rgb;
      EXPECT_EQ(ProfileOfCopy(outcome.target) == chart.Profile(), rgb);
      ExpectSameColours(outcome.target, chart);
    }
}

// The correction works on the picture's own samples and the copy keeps their profile: the copy
// is what correcting the stored samples gives, read in the source's colours. A correction of
// sRGB samples, or a copy without the profile, shows other colours.
TEST_F(ColourConversionTest, ACorrectedCopyIsCorrectedInItsOwnSpaceAndKeepsItsProfile) {
  const Chart chart{Space::ProPhotoRgb, Format::Tiff, root_ + "/wide.tif"};
  ASSERT_TRUE(WriteChart(chart.path, chart.space, chart.format));
  const ExportOutcome outcome = Export(chart.path, ExportFormat::Tiff, kDrawWithCorrection);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(ProfileOfCopy(outcome.target), chart.Profile());
  auto dib = PackedDib::FromImage(QImage(chart.path));
  ASSERT_TRUE(dib);
  ASSERT_EQ(ApplyImageCorrection(dib), TRUE);
  const std::vector<CieLab> expected = ShownColours(dib->ToImage(), chart.Profile());
  const DeltaESummary difference = CompareColours(ColoursOfCopy(outcome.target), expected);
  EXPECT_LE(difference.mean, 1.0);
  EXPECT_LE(difference.max, 3.0);
  // The correction did change the chart, so the comparison above is not the plain copy's.
  EXPECT_GT(CompareColours(expected, ReferenceColours(chart, IccProfile::Srgb())).max, 3.0);
}

// A camera's Adobe RGB picture without a profile: the copy's Exif is rewritten, so the copy
// carries the profile the tags named.
TEST_F(ColourConversionTest, AnAdobeRgbPictureNamedByItsExifTagsCarriesTheProfileIntoItsCopy) {
  const Chart chart{Space::AdobeRgb, Format::Jpeg, root_ + "/camera.jpg"};
  ASSERT_TRUE(WriteChart(chart.path, chart.space, chart.format, false));
  ASSERT_TRUE(fixtures::WriteExif(chart.path, {fixtures::Short(40961, 65535)}, "Photo"));
  ASSERT_TRUE(fixtures::WriteExif(chart.path, {fixtures::Ascii(1, "R03")}, "Iop"));
  const ExportOutcome outcome = Export(chart.path, ExportFormat::Jpeg);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(ProfileOfCopy(outcome.target), IccProfile::AdobeRgb());
  ExpectSameColours(outcome.target, chart);
}

}  // namespace
