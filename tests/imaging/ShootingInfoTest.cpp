/*
 * Checks how Exif and camera values become the texts and numbers of a ShootingInfo. The formatting
 * and table tests call those functions directly, while the reader tests write a small picture with
 * chosen tags and let GdiplusDecoder read it back. Expected names such as "Spot" are English, so
 * tests that look up texts load the English resources first.
 */
#include "imaging/GdiplusDecoder.h"
#include "imaging/ShootingInfoFormat.h"
#include "imaging/ShootingInfoTables.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <gtest/gtest.h>

// Failures show the record field by field (beside ShootingInfo, where gtest looks for it).
void PrintTo(const ShootingInfo& info, std::ostream* out) {
  const QStringList texts = {info.make, info.model, info.dateTaken, info.exposureTimeText, info.fNumberText,
                             info.meteringModeText, info.exposureBiasText, info.focalLengthText,
                             info.exposureProgramText, info.subjectDistanceText, info.lightSourceText, info.flashText,
                             info.isoText, info.widthText, info.heightText, info.xResolutionText,
                             info.yResolutionText, info.rightsNotice};
  *out << "{" << texts.join(" | ").toStdString() << " | " << info.isoKnown << " " << info.exposureTimeNum << "/"
       << info.exposureTimeDen << " " << info.fNumberNum << "/" << info.fNumberDen << " " << info.exposureBiasKnown
       << ":" << info.exposureBiasNum << "/" << info.exposureBiasDen << " " << info.focalLengthNum << "/"
       << info.focalLengthDen << "}";
}

namespace {

using namespace fixtures;

TEST(ShootingInfoFormat, TextsFollowTheExifAndCameraRules) {
  // Fractions are shown as given, not reduced: 10/1250 stays as it is. The Exif and camera rules
  // differ on purpose in these rows. For the bias 2/-3 the Exif rule counts both signs and shows
  // "EV -2/3", while the camera rule shows "EV 2/3"; for the focal length 173/10 they give 17.4
  // and 17.3. A zero numerator shows "EV 0.0" under both, for the camera rule even over a zero
  // denominator.
  struct Case {
    QString shown, expected;
  } cases[] = {
      {FormatExposureTime(1, 125), "1/125"},
      {FormatExposureTime(10, 1250), "10/1250"},
      {FormatAperture(28, 10), "F2.8"},
      {FormatAperture(56, 10), "F5.6"},
      {FormatExifExposureBias(-2, 3), "EV -2/3"},
      {FormatExifExposureBias(2, -3), "EV -2/3"},
      {FormatExifExposureBias(-2, -3), "EV 2/3"},
      {FormatExifExposureBias(1, 3), "EV 1/3"},
      {FormatExifExposureBias(0, 3), "EV 0.0"},
      {FormatCameraExposureBias(2, -3), "EV 2/3"},
      {FormatCameraExposureBias(-1, 3), "EV -1/3"},
      {FormatCameraExposureBias(0, 0), "EV 0.0"},
      {FormatExifFocalLength(173, 10), "17.4 mm"},
      {FormatExifFocalLength(50, 1), "50.0 mm"},
      {FormatExifFocalLength(55, 1), "55.0 mm"},
      {FormatCameraFocalLength(173, 10), "17.3 mm"},
      {FormatInteger(-5), "-5"},
      {FormatCameraDate(2024, 5, 1, 9, 7, 3), "2024/05/01 09:07:03"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(ShootingInfoTables, LookupsWalkToTheTerminatorAndTheLastMatchWins) {
  imagingtest::UseEnglishResources();
  EXPECT_EQ(LookupStringId(kExifFlashTable, 89), 5110u);
  // An id of 0 means that no row matched.
  EXPECT_EQ(LookupStringId(kExifFlashTable, 2), 0u);
  // Since -1 is an ordinary value in this table, it cannot also mark the end. That is why a
  // ValueTable carries its own terminator, as the one built below does with -1.
  EXPECT_EQ(LookupStringId(kCameraLightSourceTable, -1), 5153u);  // -1 is a value here
  EXPECT_EQ(LookupStringId(kCameraLightSourceTable, -2), 5154u);
  EXPECT_EQ(LookupStringId(kCameraExposureProgramTable, 15), 5140u);
  // Two rows hold the value 3. The walk does not stop at 5074 but goes on to the terminator, so
  // the later 5075 is the result.
  const ValueTableRow rows[] = {{5074, 3}, {5075, 3}, {0, -1}};
  EXPECT_EQ(LookupStringId(ValueTable{rows, -1}, 3), 5075u);
  EXPECT_EQ(LookupText(kExifMeteringModeTable, 3), "Spot");
  EXPECT_EQ(LookupText(kExifMeteringModeTable, 99), "");
}

TEST(ShootingInfoTables, ReverseLookupMatchesTextIgnoringCase) {
  imagingtest::UseEnglishResources();
  EXPECT_EQ(ReverseLookup(kExifExposureProgramTable, "aperture PRIORITY"), 3);
  EXPECT_EQ(ReverseLookup(kExifLightSourceTable, "Cloudy"), 101);
  // The opposite of the forward lookup, where the last match wins.
  EXPECT_EQ(ReverseLookup(kExifMeteringModeTable, "Unknown"), 0);  // the first matching row
  EXPECT_EQ(ReverseLookup(kExifFlashTable, "Sometimes"), std::nullopt);
  // An empty text matches no row, so a field that was never filled does not turn into a value.
  EXPECT_EQ(ReverseLookup(kExifFlashTable, ""), std::nullopt);
}

// Read writes a JPEG with the given tags and returns what the decoder makes of it, so each reader
// test states only tags and expected fields. The English resources are loaded before the first
// read.
class ExifReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { imagingtest::UseEnglishResources(); }
  ShootingInfo Read(const std::vector<ExifTag>& tags, PictureOptions options = {}, int width = 40, int height = 30) {
    // The counter gives every call a new file, so one test can read several pictures.
    const QString path = dir_ + QString("/exif%1.jpg").arg(++count_);
    // The tags replace whatever Exif the options held; the other options, such as the resolution,
    // are kept.
    options.exif = tags;
    EXPECT_TRUE(WriteJpeg(path, QuadrantPicture(width, height), options));
    ShootingInfo info;
    EXPECT_EQ(decoder_.ReadExifInfo(path, info), TRUE);
    return info;
  }
  QString dir_ = testenv::MakeTempDir("exif");
  int count_ = 0;
  GdiplusDecoder decoder_;
};

TEST_F(ExifReaderTest, FillsEveryFieldFromItsTag) {
  // The picture itself is 40 by 30, so 4000 and 3000 can only come from the tags. Fractions are
  // expected twice, as text and as raw numbers: 56/10 gives "F5.6" and also the pair 56 and 10.
  const ShootingInfo info =
      Read({Ascii(271, "Zarno"), Ascii(272, "Z-9"), Ascii(36867, "2024:05:01 10:11:12"), Rational(33434, 1, 250),
            Rational(33437, 56, 10), Short(37383, 5), SRational(37380, -2, 3), Rational(37386, 173, 10),
            Short(34850, 3), Rational(37382, 12, 1), Short(37384, 1), Short(37385, 16), Short(34855, 400),
            Long(40962, 4000), Long(40963, 3000), Rational(282, 300, 1), Rational(283, 300, 1),
            Ascii(33432, "(c) Photographer")});
  // Designated initialisers have to follow the order in which the fields are declared; a field not
  // named here keeps its default.
  const ShootingInfo expected{.make = "Zarno",
                              .model = "Z-9",
                              .dateTaken = "2024:05:01 10:11:12",
                              .exposureTimeText = "1/250",
                              .fNumberText = "F5.6",
                              .meteringModeText = "Multi-segment",
                              .exposureBiasText = "EV -2/3",
                              .focalLengthText = "17.4 mm",
                              .exposureProgramText = "Aperture priority",
                              .subjectDistanceText = "12",
                              .lightSourceText = "Daylight",
                              .flashText = "Off, did not fire",
                              .isoKnown = 1,
                              .isoText = "400",
                              .widthText = "4000",
                              .heightText = "3000",
                              .xResolutionText = "300",
                              .yResolutionText = "300",
                              .rightsNotice = "(c) Photographer",
                              .exposureTimeNum = 1,
                              .exposureTimeDen = 250,
                              .fNumberNum = 56,
                              .fNumberDen = 10,
                              .exposureBiasKnown = 1,
                              .exposureBiasNum = -2,
                              .exposureBiasDen = 3,
                              .focalLengthNum = 173,
                              .focalLengthDen = 10};
  EXPECT_EQ(info, expected);
}

TEST_F(ExifReaderTest, ExposureCompensationCases) {
  // The text and the kept numbers are separate results. 2/-3 is shown as "EV -2/3" but kept as 2
  // and -3, while 1/0 is kept as 0 and 0. In all four cases the tag is present, so the bias counts
  // as known, even with a zero denominator.
  struct Case {
    int32_t numerator, denominator;
    QString text;
    int32_t keptNumerator, keptDenominator;
  } cases[] = {{-2, 3, "EV -2/3", -2, 3}, {2, -3, "EV -2/3", 2, -3}, {0, 3, "EV 0.0", 0, 3}, {1, 0, "EV 0.0", 0, 0}};
  for (const Case& c : cases) {
    const ShootingInfo info = Read({SRational(37380, c.numerator, c.denominator)});
    EXPECT_EQ(info.exposureBiasText, c.text);
    EXPECT_EQ(info.exposureBiasKnown, 1);
    EXPECT_EQ(info.exposureBiasNum, c.keptNumerator);
    EXPECT_EQ(info.exposureBiasDen, c.keptDenominator);
  }
}

TEST_F(ExifReaderTest, MissingTagsFallBackToThePicture) {
  PictureOptions options;
  // The two resolutions differ from each other, so a mix-up of the axes would show.
  options.xDpi = 240;
  options.yDpi = 180;
  const ShootingInfo info = Read({Rational(282, 7200, 1), Rational(33434, 1, 0)}, options, 33, 21);
  EXPECT_EQ(info.xResolutionText, "240");  // 7200 is beyond 5000: the picture's own
  // No tag 283 was written, so this also comes from the picture.
  EXPECT_EQ(info.yResolutionText, "180");
  EXPECT_EQ(info.widthText, "33");
  EXPECT_EQ(info.heightText, "21");
  EXPECT_EQ(info.subjectDistanceText, "Unknown");
  EXPECT_EQ(info.exposureTimeText, "");  // a zero denominator shows nothing
  // Without the tag the bias is unknown, unlike the zero denominator in the test above, which
  // counts as known.
  EXPECT_EQ(info.exposureBiasKnown, 0);
  EXPECT_EQ(info.isoKnown, 0);
  EXPECT_EQ(info.make, "");
}

TEST_F(ExifReaderTest, WidthBeyondSixteenBitsWrapsAndUnreadableFilesStayEmpty) {
  const QString wide = dir_ + "/wide.tif";
  // A TIFF, because a JPEG cannot be wider than 65535 pixels.
  ASSERT_TRUE(WriteTiff(wide, {SolidPicture(70000, 1, Qt::gray)}));
  ShootingInfo info;
  EXPECT_EQ(decoder_.ReadExifInfo(wide, info), TRUE);
  // 70000 - 65536 = 4464: only the low 16 bits of the width remain.
  EXPECT_EQ(info.widthText, "4464");
  const QString broken = dir_ + "/broken.jpg";
  ASSERT_TRUE(WriteBytes(broken, "no picture here"));
  // A file that is no picture still returns TRUE, so callers cannot tell it from the result. The
  // record is the one filled by the wide picture, so the comparison below also shows that the old
  // width is cleared.
  EXPECT_EQ(decoder_.ReadExifInfo(broken, info), TRUE);
  ShootingInfo expected;
  expected.subjectDistanceText = "Unknown";
  EXPECT_EQ(info, expected);
}

}  // namespace
