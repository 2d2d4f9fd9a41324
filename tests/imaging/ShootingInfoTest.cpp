/*
 * Checks how shooting information becomes text, from the bottom up. The formatters and value
 * tables are called directly, then the Exif reader is run on small pictures written with chosen
 * tags, and last the ImageAccess facade reads JPEG and RAW files by decoder code. Where a value
 * could be argued about, exiftool reads the same JPEGs and its text is checked beside the expected
 * one. Table texts come from the English resources, so tests that read them select those first.
 */
#include "imaging/DecoderCodes.h"
#include "imaging/GdiplusDecoder.h"
#include "imaging/ImageAccess.h"
#include "imaging/PhysicalSize.h"
#include "imaging/ShootingInfoFormat.h"
#include "imaging/ShootingInfoTables.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QProcess>

#include <gtest/gtest.h>

// Failures show the record field by field (beside ShootingInfo, where gtest looks for it).
void PrintTo(const ShootingInfo& info, std::ostream* out) {
  // A field added to ShootingInfo belongs here too; otherwise two records that differ only in it
  // print alike when a comparison fails.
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

// Fractions are not reduced (10/1250 stays), and a zero bias shows as 0.0 whatever its
// denominator. The two bias formatters differ on a negative denominator: the Exif one counts both
// signs, so 2/-3 shows -2/3 and -2/-3 shows 2/3, while the camera one takes the numerator's sign
// alone, so 2/-3 shows 2/3. Distances keep up to ten significant digits, as 1/3 shows.
TEST(ShootingInfoFormat, TextsFollowTheExifAndCameraRules) {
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
      {FormatFocalLength(173, 10), "17.3 mm"},
      {FormatFocalLength(50, 1), "50.0 mm"},
      {FormatFocalLength(1, 1000000), "0.0 mm"},
      {FormatSubjectDistance(35, 10), "3.5 m"},
      {FormatSubjectDistance(1, 3), "0.3333333333 m"},
      {FormatInteger(-5), "-5"},
      {FormatInteger(4294967295), "4294967295"},
      {FormatCameraDate(2024, 5, 1, 9, 7, 3), "2024:05:01 09:07:03"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(ShootingInfoTables, LookupsWalkToTheTerminatorAndTheLastMatchWins) {
  imagingtest::UseEnglishResources();
  EXPECT_EQ(LookupStringId(kExifFlashTable, 89), 5110u);
  // A value without a row gives id 0, and LookupText below turns the same case into an empty text.
  EXPECT_EQ(LookupStringId(kExifFlashTable, 2), 0u);
  EXPECT_EQ(LookupStringId(kCameraLightSourceTable, -1), 5153u);  // -1 is a value here
  EXPECT_EQ(LookupStringId(kCameraLightSourceTable, -2), 5154u);
  EXPECT_EQ(LookupStringId(kCameraExposureProgramTable, 15), 5140u);
  // Two rows share the value 3, so a walk that stopped at the first match would return 5074. Each
  // table carries its own terminator, here -1, because -1 is an ordinary value in others, such as
  // the camera light sources above.
  const ValueTableRow rows[] = {{5074, 3}, {5075, 3}, {0, -1}};
  EXPECT_EQ(LookupStringId(ValueTable{rows, -1}, 3), 5075u);
  EXPECT_EQ(LookupText(kExifMeteringModeTable, 3), "Spot");
  EXPECT_EQ(LookupText(kExifMeteringModeTable, 99), "");
}

// Going from text to value, the first row wins, the reverse of LookupStringId. No match is nullopt
// and not 0, since 0 is a real value that "Unknown" maps to.
TEST(ShootingInfoTables, ReverseLookupMatchesTextIgnoringCase) {
  imagingtest::UseEnglishResources();
  EXPECT_EQ(ReverseLookup(kExifExposureProgramTable, "aperture PRIORITY"), 3);
  EXPECT_EQ(ReverseLookup(kExifLightSourceTable, "Cloudy"), 101);
  EXPECT_EQ(ReverseLookup(kExifMeteringModeTable, "Unknown"), 0);  // the first matching row
  EXPECT_EQ(ReverseLookup(kExifFlashTable, "Sometimes"), std::nullopt);
  EXPECT_EQ(ReverseLookup(kExifFlashTable, ""), std::nullopt);
}

// Each Read writes a new JPEG holding just the given tags and hands it straight to GdiplusDecoder,
// without the facade. The numbered names keep one case from reading another's file.
class ExifReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { imagingtest::UseEnglishResources(); }
  ShootingInfo Read(const std::vector<ExifTag>& tags, PictureOptions options = {}, int width = 40, int height = 30) {
    const QString path = dir_ + QString("/exif%1.jpg").arg(++count_);
    options.exif = tags;
    // A failed write is only recorded and reading goes on, because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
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
  PictureOptions options;
  // The picture's density and its resolution tags agree at 300 here. Which of them wins when they
  // differ is checked by TheResolutionShownIsTheOneThePictureIsMeasuredAt.
  options.xDpi = options.yDpi = 300;
  const ShootingInfo info =
      Read({Ascii(271, "Zarno"), Ascii(272, "Z-9"), Ascii(36867, "2024:05:01 10:11:12"), Rational(33434, 1, 250),
            Rational(33437, 56, 10), Short(37383, 5), SRational(37380, -2, 3), Rational(37386, 173, 10),
            Short(34850, 3), Rational(37382, 12, 1), Short(37384, 1), Short(37385, 16), Short(34855, 400),
            Long(40962, 4000), Long(40963, 3000), Rational(282, 300, 1), Rational(283, 300, 1),
            Ascii(33432, "(c) Photographer")},
           options);
  // The whole record is compared, so a value landing in a second field fails as surely as a
  // missing one.
  const ShootingInfo expected{.make = "Zarno",
                              .model = "Z-9",
                              .dateTaken = "2024:05:01 10:11:12",
                              .exposureTimeText = "1/250",
                              .fNumberText = "F5.6",
                              .meteringModeText = "Multi-segment",
                              .exposureBiasText = "EV -2/3",
                              .focalLengthText = "17.3 mm",
                              .exposureProgramText = "Aperture priority",
                              .subjectDistanceText = "12 m",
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
  // The numbers are kept with the signs they were stored with, even where the text moves the sign:
  // 2/-3 shows "EV -2/3" but stays 2 and -3. A zero denominator clears both numbers, so 1/0 is
  // kept as 0/0, yet the bias still counts as known because the tag is there.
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
  options.xDpi = 240;
  options.yDpi = 180;
  // The vertical resolution and the pixel counts have no tags at all, so they must come from the
  // picture: 180 dpi and 33 by 21. The different values for the two axes would show a swap.
  const ShootingInfo info = Read({Rational(282, 7200, 1), Rational(33434, 1, 0)}, options, 33, 21);
  EXPECT_EQ(info.xResolutionText, "240");  // 7200 is beyond 5000: the picture's own
  EXPECT_EQ(info.yResolutionText, "180");
  EXPECT_EQ(info.widthText, "33");
  EXPECT_EQ(info.heightText, "21");
  EXPECT_EQ(info.subjectDistanceText, "Unknown");
  EXPECT_EQ(info.exposureTimeText, "");  // a zero denominator shows nothing
  EXPECT_EQ(info.exposureBiasKnown, 0);
  EXPECT_EQ(info.isoKnown, 0);
  EXPECT_EQ(info.make, "");
}

TEST_F(ExifReaderTest, WidthBeyondSixteenBitsWrapsAndUnreadableFilesStayEmpty) {
  const QString wide = dir_ + "/wide.tif";
  ASSERT_TRUE(WriteTiff(wide, {SolidPicture(70000, 1, Qt::gray)}));
  ShootingInfo info;
  EXPECT_EQ(decoder_.ReadExifInfo(wide, info), TRUE);
  // The picture's own width is kept in 16 bits: 70000 - 65536 = 4464. A width given by tag 40962
  // is not cut this way, as EachValueShowsAsExiftoolReadsIt shows with the same 70000.
  EXPECT_EQ(info.widthText, "4464");
  const QString broken = dir_ + "/broken.jpg";
  ASSERT_TRUE(WriteBytes(broken, "no picture here"));
  // `info` still holds the wide picture's values, so this also proves that the reader clears the
  // record before it fails to read. The call returns TRUE even then, and only the distance gets a
  // text.
  EXPECT_EQ(decoder_.ReadExifInfo(broken, info), TRUE);
  ShootingInfo expected;
  expected.subjectDistanceText = "Unknown";
  EXPECT_EQ(info, expected);
}

// The shooting-information path of the program (the facade, by decoder code) over a JPEG's Exif
// and a RAW's; each case one tag, with the value exiftool reads from it.
class ShootingValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { imagingtest::UseEnglishResources(); }
  enum Source { kJpeg, kRaw };
  // A small JPEG or RAW holding `tags`.
  QString Write(Source source, const std::vector<ExifTag>& tags) {
    const QString path = dir_ + QString("/values%1.%2").arg(++count_).arg(source == kRaw ? "kdr" : "jpg");
    if (source == kRaw) {
      RawOptions options;
      options.exif = tags;
      EXPECT_TRUE(WriteRaw(path, QuadrantPicture(64, 48), options));
    } else {
      PictureOptions options;
      options.exif = tags;
      EXPECT_TRUE(WriteJpeg(path, QuadrantPicture(40, 30), options));
    }
    return path;
  }
  ShootingInfo Read(Source source, const std::vector<ExifTag>& tags) {
    // The decoder code has to match the kind of file Write made, so both are chosen from `source`.
    return ReadThrough(Write(source, tags), source == kRaw ? kCodeRawKdr : kCodeJpeg);
  }
  ShootingInfo ReadThrough(const QString& path, uint16_t code) {
    ShootingInfo info;
    EXPECT_EQ(access_.ReadShootingInfo(path, code, info), TRUE) << path.toStdString();
    return info;
  }
  QString dir_ = testenv::MakeTempDir("shooting-values");
  int count_ = 0;
  ImageAccess access_;
};

// exiftool's texts of `tags` for each of `paths`, one row a file in their order.
std::vector<QStringList> ExifToolTexts(const QStringList& tags, const QStringList& paths) {
  // -T prints one line a file with tab-separated columns in the order the tags were asked for, and
  // "-" for a tag the file lacks, so columns stay in place.
  QStringList arguments = {"-T"};
  for (const QString& tag : tags) arguments << "-" + tag;
  QProcess exiftool;
  exiftool.start("exiftool", arguments + paths);
  // A missing or hanging exiftool gives no rows, which the caller's row count check turns into a
  // failure.
  if (!exiftool.waitForFinished(60000)) return {};
  std::vector<QStringList> rows;
  for (const QString& line : QString::fromUtf8(exiftool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    rows.push_back(line.split('\t'));
  return rows;
}

TEST_F(ShootingValuesTest, EachValueShowsAsExiftoolReadsIt) {
  enum Sources { kJpegOnly, kJpegAndRaw };
  // The member pointer lets one loop check a different field in each case. `text` is what the
  // program shows and `exiftoolText` what exiftool prints; they part where the program shows less,
  // as for distance 0 ("Unknown" against "0 m"). Rounding is to the nearest tenth: 4294967295/100
  // = 42949672.95 shows as F42949673.0. For the flash, 65536 + 16 cut to 16 bits would be 16 and
  // wrongly show "Off, did not fire".
  struct Case {
    ExifTag tag;
    QString ShootingInfo::*field;
    QString text;
    Sources sources;
    QString exiftoolTag, exiftoolText;
  } cases[] = {
      // RATIONAL is unsigned: the top bit is a digit, not a sign.
      {Rational(33434, 1, 4294967295u), &ShootingInfo::exposureTimeText, "1/4294967295", kJpegAndRaw, "ExposureTime",
       "1/4294967295"},
      {Rational(33437, 4294967295u, 100), &ShootingInfo::fNumberText, "F42949673.0", kJpegAndRaw, "FNumber",
       "42949673.0"},
      {Rational(37386, 4294967295u, 1), &ShootingInfo::focalLengthText, "4294967295.0 mm", kJpegAndRaw, "FocalLength",
       "4294967295.0 mm"},
      // The nearest tenth, never moved up.
      {Rational(37386, 1, 1000000), &ShootingInfo::focalLengthText, "0.0 mm", kJpegAndRaw, "FocalLength", "0.0 mm"},
      {Rational(37386, 173, 10), &ShootingInfo::focalLengthText, "17.3 mm", kJpegAndRaw, "FocalLength", "17.3 mm"},
      {Rational(37386, 1049, 20), &ShootingInfo::focalLengthText, "52.5 mm", kJpegAndRaw, "FocalLength", "52.5 mm"},
      // ISO and pixel counts at the width their type gives them.
      {Long(34855, 102400), &ShootingInfo::isoText, "102400", kJpegAndRaw, "ISO", "102400"},
      {Short(34855, 64000), &ShootingInfo::isoText, "64000", kJpegAndRaw, "ISO", "64000"},
      {Long(40962, 70000), &ShootingInfo::widthText, "70000", kJpegOnly, "ExifImageWidth", "70000"},
      // No flash code is beyond 16 bits: none shows rather than the low half's.
      {Long(37385, 65536 + 16), &ShootingInfo::flashText, "", kJpegOnly, "Flash", "Unknown (0x10010)"},
      // A distance is a quotient, in metres; 0 is Exif's "unknown", and so is a zero denominator.
      {Rational(37382, 35, 10), &ShootingInfo::subjectDistanceText, "3.5 m", kJpegOnly, "SubjectDistance", "3.5 m"},
      {Rational(37382, 4294967295u, 1000), &ShootingInfo::subjectDistanceText, "4294967.295 m", kJpegOnly,
       "SubjectDistance", "4294967.295 m"},
      {Rational(37382, 0, 1), &ShootingInfo::subjectDistanceText, "Unknown", kJpegOnly, "SubjectDistance", "0 m"},
      {Rational(37382, 3, 0), &ShootingInfo::subjectDistanceText, "Unknown", kJpegOnly, "SubjectDistance", "inf"},
      // Dates in the form Exif stores, whatever the container.
      {Ascii(36867, "2026:09:14 08:15:02"), &ShootingInfo::dateTaken, "2026:09:14 08:15:02", kJpegAndRaw,
       "DateTimeOriginal", "2026:09:14 08:15:02"},
  };
  // `jpegs` grows by one path a case, so row i of exiftool's output belongs to case i. Tags are
  // listed once each, and a tag's position in the list is its column.
  QStringList exiftoolTags, jpegs;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tag " << c.tag.tag << " " << c.tag.numerator << "/" << c.tag.denominator);
    jpegs << Write(kJpeg, {c.tag});
    EXPECT_EQ(ReadThrough(jpegs.back(), kCodeJpeg).*c.field, c.text) << "JPEG";
    if (c.sources == kJpegAndRaw) {
      EXPECT_EQ(Read(kRaw, {c.tag}).*c.field, c.text) << "RAW";
    }
    if (!exiftoolTags.contains(c.exiftoolTag)) exiftoolTags << c.exiftoolTag;
  }
  // The reference the table follows, read from the same files.
  const std::vector<QStringList> exiftool = ExifToolTexts(exiftoolTags, jpegs);
  // Has to stop the test on a mismatch, since the loop below indexes the rows by case.
  ASSERT_EQ(exiftool.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(exiftool[i].value(int(exiftoolTags.indexOf(cases[i].exiftoolTag))), cases[i].exiftoolText)
        << jpegs[int(i)].toStdString();
}

TEST_F(ShootingValuesTest, UnsignedNumbersAreKeptForTheCopiesAsStored) {
  const std::vector<ExifTag> tags = {Rational(33434, 1, 4294967295u), Rational(33437, 4294967295u, 100),
                                     Rational(37386, 4294967295u, 1)};
  for (const ShootingInfo& info : {Read(kJpeg, tags), Read(kRaw, tags)}) {
    EXPECT_EQ(uint32_t(info.exposureTimeDen), 4294967295u);
    EXPECT_EQ(uint32_t(info.fNumberNum), 4294967295u);
    EXPECT_EQ(uint32_t(info.focalLengthNum), 4294967295u);
    // The casts above would also pass for a signed field holding -1. Printing the number without a
    // cast shows that the field itself is not a signed 32-bit one, which would give "-1".
    EXPECT_EQ(std::to_string(info.focalLengthNum), "4294967295");
  }
}

// The resolution shown is the one the picture is measured (and printed) at, whatever its JFIF
// header and resolution tags say.
TEST_F(ShootingValuesTest, TheResolutionShownIsTheOneThePictureIsMeasuredAt) {
  constexpr uint8_t kAspectRatio = 0, kPerInch = 1, kPerCentimetre = 2;
  // With a bare aspect ratio the header gives no density, so tags in inches decide, and without a
  // usable unit the result is 96. A real density outranks the tags; one per centimetre is
  // converted, 100 x 2.54 = 254. Tags of 7200 do show here, where the header offers nothing else,
  // unlike in MissingTagsFallBackToThePicture.
  struct Case {
    const char* what;
    uint8_t jfifUnit;
    uint16_t jfifX, jfifY;
    std::vector<ExifTag> tags;
    QString x, y;
  } cases[] = {
      {"a bare aspect ratio", kAspectRatio, 1, 1, {}, "96", "96"},
      {"an aspect ratio and unitless tags", kAspectRatio, 1, 1,
       {Rational(282, 1, 1), Rational(283, 1, 1), Short(296, 1)}, "96", "96"},
      {"an aspect ratio and tags in inches", kAspectRatio, 1, 1,
       {Rational(282, 300, 1), Rational(283, 200, 1), Short(296, 2)}, "300", "200"},
      {"a density that outranks the tags", kPerInch, 240, 180,
       {Rational(282, 72, 1), Rational(283, 72, 1), Short(296, 2)}, "240", "180"},
      {"a density per centimetre", kPerCentimetre, 100, 100, {}, "254", "254"},
      {"tags beyond 5000 dpi", kAspectRatio, 1, 1, {Rational(282, 7200, 1), Rational(283, 7200, 1), Short(296, 2)},
       "7200", "7200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir_ + QString("/resolution%1.jpg").arg(++count_);
    PictureOptions options;
    options.exif = c.tags;
    ASSERT_TRUE(WriteJpeg(path, QuadrantPicture(960, 480), options));
    // Changes the header of the finished file, so it has to follow WriteJpeg.
    ASSERT_TRUE(SetJfifDensity(path, c.jfifUnit, c.jfifX, c.jfifY));
    const ShootingInfo info = ReadThrough(path, kCodeJpeg);
    EXPECT_EQ(info.xResolutionText, c.x);
    EXPECT_EQ(info.yResolutionText, c.y);
    // Ties the text to the measured size: at 300 by 200 dpi, 960 by 480 pixels are 3.2 by 2.4
    // inches. If display and measuring took their resolution from different places, this would
    // fail even with the right texts.
    EXPECT_EQ(access_.GetPhysicalSize(path, kCodeJpeg, 0), PhysicalSizeOf(960, 480, c.x.toDouble(), c.y.toDouble()));
  }
}

}  // namespace
