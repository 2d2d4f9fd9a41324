// The conversion chain judged from outside: exiftool, ImageMagick and the decoded pixels.

#include "imaging/ClassifyImageFile.h"
#include "imaging/DecoderCodes.h"
#include "imaging/DrawRequest.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageExport.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/imaging/SavingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTransform>

#include <gtest/gtest.h>

using namespace savingtest;

namespace {

using fixtures::kTurnedOnce;
using fixtures::kTurnedTwice;

// The stored rational itself, 1 over 125 in its bytes, not a rounded reading of it.
bool HoldsExposure1By125(const QString& path) {
  // Looks for the tag in exiftool's verbose dump, then for its bytes from there on. 01 00 00 00 is
  // 1 and 7d 00 00 00 is 125, least significant byte first, so a file written in the other byte
  // order would not match.
  const QByteArray dump = RunProgram("exiftool", {"-v3", "--", path});
  const qsizetype tag = dump.indexOf("ExposureTime = 0.008 (1/125)");
  return tag >= 0 && dump.indexOf("01 00 00 00 7d 00 00 00", tag) > tag;
}

// The texts differ from what a camera file would hold, so an exported tag reading InfoMake can
// only have come from here. No position is filled in: GPS tags found in a copy must come from the
// source file.
ShootingInfo InfoForTarget() {
  ShootingInfo info;
  info.make = "InfoMake";
  info.model = "InfoModel";
  info.dateTaken = "2025:01:02 03:04:05";
  info.rightsNotice = "(c) Info";
  info.exposureTimeNum = 1;
  info.exposureTimeDen = 125;
  info.isoKnown = 1;
  info.isoText = "400";
  return info;
}

// Gives each test one camera JPEG to convert and two separate folders, so leftovers in the target
// folder and in the work folder can be told apart. The tests that read the copies with other
// programs build on it too.
class ImageExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    imagingtest::UseEnglishResources();
    root_ = testenv::MakeTempDir("export");
    folder_ = root_ + "/out";
    workDir_ = root_ + "/work";
    QDir().mkpath(folder_);
    QDir().mkpath(workDir_);
    source_.path = root_ + "/IMG_1.JPG";
    // Orientation 6 needs one clockwise quarter turn to stand upright. With the one user turn set
    // below that makes two, so the expected copy is half a turn from the stored pixels.
    ASSERT_TRUE(WriteCameraPicture(source_.path, 6));
    source_.decoderCode = kCodeJpeg;
    source_.quarterTurns = 1;
    source_.appliedEdits = 1;
    source_.info = InfoForTarget();
  }

  // Converts source_ as it stands at the moment of the call, so tests change its fields first. The
  // 7 is the quality position that the JPEG test finds again as quality 78.
  ExportOutcome Export(ExportFormat format) {
    return ExportImage(source_, folder_, format, 7, *access_.CameraRaw(), workDir_);
  }

  QStringList FolderEntries() const {
    // Hidden is needed to notice temporaries with a leading dot, and System because Qt otherwise
    // omits links whose target doesn't exist.
    return QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  ImageAccess access_;
  QString root_, folder_, workDir_;
  ExportSource source_;
};

TEST_F(ImageExportTest, JpegAtPosition7IsTurnedWithTheSourcesMetadataRefreshedAsExiftoolReadsIt) {
  // Taken before the export, so that the comparison afterwards shows the source was left alone.
  const auto before = StateOf(source_.path);
  const ExportOutcome outcome = Export(ExportFormat::Jpeg);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(outcome.target, folder_ + "/IMG_1.jpg");
  EXPECT_EQ(FolderEntries(), QStringList{"IMG_1.jpg"});  // no temporary stays
  EXPECT_TRUE(StateOf(source_.path) == before);

  const QImage written = StoredPixels(outcome.target);
  // Orientation 6 and the user's turn: stored upright, half a turn from the source's pixels.
  const QImage expected = StoredPixels(source_.path).transformed(QTransform().rotate(180));
  EXPECT_EQ(Quadrants(written), kTurnedTwice);
  // JPEG compression changes the pixels slightly, so the copy is held to a small mean difference
  // from the turned source, not to equality.
  EXPECT_LT(MeanDifference(written, expected), 8.0);

  const QJsonObject tags = ExifTool(outcome.target);
  // The turn is already in the pixels. Had the source's 6 been kept, a viewer would turn the copy
  // a second time.
  EXPECT_EQ(tags["Orientation"].toInt(), 1);
  EXPECT_EQ(tags["Software"].toString(), "Pictavo");
  EXPECT_EQ(tags["Make"].toString(), "InfoMake");
  EXPECT_EQ(tags["Model"].toString(), "InfoModel");
  EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2025:01:02 03:04:05");
  EXPECT_EQ(tags["Copyright"].toString(), "(c) Info");
  EXPECT_EQ(tags["ISO"].toInt(), 400);
  // InfoForTarget has no position, so these two values show that the source's own metadata is
  // carried over and not rebuilt from the shooting information alone.
  EXPECT_EQ(tags["GPSLatitudeRef"].toString(), "N");
  EXPECT_DOUBLE_EQ(tags["GPSAltitude"].toDouble(), 123.4);
  // Half a turn leaves width and height as they were; a single quarter turn would have swapped
  // them.
  EXPECT_EQ(tags["ExifImageWidth"].toInt(), kWidth);
  EXPECT_EQ(tags["ExifImageHeight"].toInt(), kHeight);
  EXPECT_TRUE(HoldsExposure1By125(outcome.target));

  // The embedded preview has to be turned along with the picture. An untouched copy of the
  // source's thumbnail would show its quadrants in another order. If exiftool finds none, the
  // image is null and the test stops here.
  const QImage thumbnail = QImage::fromData(ExifToolBinary(outcome.target, "ThumbnailImage"));
  ASSERT_FALSE(thumbnail.isNull());
  EXPECT_EQ(Quadrants(thumbnail), kTurnedTwice);
  EXPECT_EQ(ExifToolBinary(outcome.target, "ICC_Profile"), CameraProfile());
  EXPECT_EQ(RunProgram("identify", {"-format", "%Q", outcome.target}).trimmed(), "78");
  EXPECT_EQ(ExifToolValidation(outcome.target), "OK");
}

// Runs the same source and turns as the JPEG test, so a difference between the two lies in how the
// format is written.
TEST_F(ImageExportTest, TiffHoldsTheSameItemsWithoutAThumbnail) {
  const ExportOutcome outcome = Export(ExportFormat::Tiff);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(outcome.target, folder_ + "/IMG_1.tiff");
  EXPECT_EQ(Quadrants(StoredPixels(outcome.target)), kTurnedTwice);
  const QJsonObject tags = ExifTool(outcome.target);
  EXPECT_EQ(tags["Orientation"].toInt(), 1);
  EXPECT_EQ(tags["Software"].toString(), "Pictavo");
  EXPECT_EQ(tags["Make"].toString(), "InfoMake");
  EXPECT_EQ(tags["GPSLatitudeRef"].toString(), "N");
  EXPECT_FALSE(tags.contains("ExifImageWidth"));  // a compressed picture's tag: no TIFF holds it
  EXPECT_EQ(tags["ImageWidth"].toInt(), kWidth);
  EXPECT_TRUE(HoldsExposure1By125(outcome.target));
  EXPECT_EQ(ExifToolBinary(outcome.target, "ICC_Profile"), CameraProfile());
}

}  // namespace

namespace {

TEST_F(ImageExportTest, ATakenNameIsSkippedAndNothingIsWrittenThroughALink) {
  testenv::WriteTextFile(folder_ + "/IMG_1.jpg", "first");
  testenv::WriteTextFile(folder_ + "/IMG_1(2).jpg", "second");
  // The link points to a file that doesn't exist. QFile::exists follows links and would call this
  // name free, and opening it for writing would create the file elsewhere.
  QFile::link(root_ + "/elsewhere.jpg", folder_ + "/IMG_1(3).jpg");  // dangling
  const ExportOutcome outcome = Export(ExportFormat::Jpeg);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  // Numbering starts at (2): the plain name, (2) and the link at (3) are taken, so the copy lands
  // at (4).
  EXPECT_EQ(outcome.target, folder_ + "/IMG_1(4).jpg");
  EXPECT_EQ(testenv::ReadTextFile(folder_ + "/IMG_1.jpg"), "first");
  EXPECT_FALSE(QFile::exists(root_ + "/elsewhere.jpg"));
  // Entries come sorted by name, and an opening bracket sorts before a dot, which puts the plain
  // IMG_1.jpg last.
  EXPECT_EQ(FolderEntries(), QStringList({"IMG_1(2).jpg", "IMG_1(3).jpg", "IMG_1(4).jpg", "IMG_1.jpg"}));
}

TEST_F(ImageExportTest, ABrokenOrVanishedSourceFailsWithAReasonAndLeavesNothing) {
  const QString broken = root_ + "/broken.jpg";
  QByteArray bytes = fixtures::EncodeJpeg(fixtures::QuadrantPicture(kWidth, kHeight));
  // Only the first third of the encoded bytes is kept: the file begins as a JPEG but ends early,
  // so the failure comes while reading it. The vanished path covers a source that can't be opened
  // at all.
  testenv::WriteTextFile(broken, bytes.left(bytes.size() / 3));
  for (const QString& path : {broken, root_ + "/vanished.jpg"}) {
    SCOPED_TRACE(path.toStdString());
    source_.path = path;
    const ExportOutcome outcome = Export(ExportFormat::Jpeg);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.reason.isEmpty());
    // A failed export must clean up in both places, so the target folder and the work folder are
    // each expected to be empty.
    EXPECT_EQ(FolderEntries(), QStringList());
    EXPECT_EQ(QDir(workDir_).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
}

TEST_F(ImageExportTest, APortraitRawIn16BitTiffComesOutUprightWithItsExif) {
  fixtures::RawOptions options;
  options.orientation = 6;
  source_.path = root_ + "/portrait.kd2";
  ASSERT_TRUE(fixtures::WriteRaw(source_.path, fixtures::QuadrantPicture(kWidth, kHeight), options));
  source_.decoderCode = kCodeRawKd2;
  // With no user turn, the file's orientation 6 is the only one to apply, hence a single quarter
  // turn in the result. Edits are cleared because the 16-bit format is offered only without them.
  source_.quarterTurns = 0;
  source_.appliedEdits = 0;
  source_.info.dateTaken = "2026/09/14 08:15:02";  // as the camera reader gives it
  const ExportOutcome outcome = Export(ExportFormat::DeepTiff);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(outcome.target, folder_ + "/portrait.tiff");
  EXPECT_EQ(Quadrants(StoredPixels(outcome.target)), kTurnedOnce);
  const QJsonObject tags = ExifTool(outcome.target);
  EXPECT_EQ(tags["BitsPerSample"].toString(), "16 16 16");
  EXPECT_EQ(tags["Orientation"].toInt(), 1);  // the pixels are upright: no other program turns them again
  EXPECT_EQ(tags["Make"].toString(), "InfoMake");
  // Exif separates the parts of a date with colons, so the export has to rewrite the slashes the
  // camera reader delivers.
  EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2026:09:14 08:15:02");
  EXPECT_EQ(FolderEntries(), QStringList{"portrait.tiff"});
}

}  // namespace

namespace {

using fixtures::kQuadrantsAfterTurns;

// The values serve as indexes into kKindNames, so both have to keep the same order.
enum class SourceKind { Jpeg, Tiff, Raw };
const char* const kKindNames[] = {"JPEG", "TIFF", "RAW"};

// Every file a conversion writes, read by other programs: exiftool finds nothing to complain
// about, and ImageMagick, turning it by its orientation tag, shows it as this program does (the
// file's orientation, then the user's turns). All sources × orientations × formats × turns ×
// correction: the pictures are small and both outside programs read them in one go.
class ExportAsOtherProgramsSeeItTest : public ImageExportTest {
 protected:
  // Writes one source file of the given kind and orientation and describes it as the catalogue
  // would. Failures are noted with EXPECT because gtest's ASSERT macros return without a value and
  // can't be used in a function that returns something.
  ExportSource Source(SourceKind kind, int orientation) {
    ExportSource source;
    // Kind and orientation are both in the name, for example RAW-tagged-6, so no source overwrites
    // another.
    const QString name = QString("%1-tagged-%2").arg(kKindNames[int(kind)]).arg(orientation);
    const QImage scene = fixtures::QuadrantPicture(kWidth, kHeight);
    if (kind == SourceKind::Jpeg) {
      source.path = root_ + "/" + name + ".jpg";
      EXPECT_TRUE(WriteCameraPicture(source.path, orientation));
    } else if (kind == SourceKind::Tiff) {
      source.path = root_ + "/" + name + ".tif";
      fixtures::PictureOptions options;
      options.orientation = orientation;
      options.exif = {fixtures::Ascii(271, "Zarno"), fixtures::Ascii(36867, "2024:05:06 07:08:09"),
                      fixtures::Rational(33434, 1, 125)};
      EXPECT_TRUE(fixtures::WriteTiff(source.path, {scene}, options));
    } else {
      source.path = root_ + "/" + name + ".kd2";
      fixtures::RawOptions options;
      options.orientation = orientation;
      options.thumbnail = fixtures::QuadrantPicture(kWidth / 4, kHeight / 4);
      options.exif = {fixtures::Ascii(36867, "2026:09:14 08:15:02"), fixtures::Rational(33434, 1, 125),
                      fixtures::Short(34855, 200)};
      EXPECT_TRUE(fixtures::WriteRaw(source.path, scene, options));
    }
    // The code is taken from the written file and not set by kind, so the export starts from the
    // same classification as the program. The caller checks that it fits the kind.
    source.decoderCode = ClassifyImageFile(source.path);
    // The shooting information as the catalogue reads it from the file.
    access_.ReadShootingInfo(source.path, source.decoderCode, source.info);
    return source;
  }

};

// One exported copy with what is expected of it. Copies are gathered first and judged later,
// because exiftool reads them all in one run.
struct Written {
  std::string what;
  QString path;
  fixtures::QuadrantOrder shown;  // as this program shows the source with its turns
  QString verdict;
};

// The camera JPEG's GPS directory says where, not how the place was found: exiftool wants that
// said in a TIFF, and nothing but the camera knows it.
const QString kNoGpsMethodInTiff = "1 Warning; Missing required TIFF GPS tag 0x001b GPSProcessingMethod";

// Makes 156 copies: 48 each from the JPEG and TIFF sources (3 orientations, 2 formats, 2 edit
// settings, 4 turns) and 60 from RAW, which adds 12 in 16 bits. Copies of one source share a base
// name, so they stay apart only through the numbering of taken names.
TEST_F(ExportAsOtherProgramsSeeItTest, EveryCopyValidatesAndTurnsByItsTagAsTheProgramShowsIt) {
  // Indexed by the value of ExportFormat, so the names must follow its order.
  const char* const kFormatNames[] = {"JPEG", "TIFF", "16-bit TIFF"};
  // Each orientation with the clockwise quarter turns that show its stored picture upright.
  const std::pair<int, int> kOrientations[] = {{1, 0}, {6, 1}, {8, 3}};
  std::vector<Written> written;
  for (const SourceKind kind : {SourceKind::Jpeg, SourceKind::Tiff, SourceKind::Raw})
    for (const auto& [orientation, uprightTurns] : kOrientations) {
      ExportSource source = Source(kind, orientation);
      const bool raw = kind == SourceKind::Raw;
      // The loops below decide by kind whether the 16-bit format applies, so a wrongly classified
      // source has to stop the test here.
      ASSERT_EQ(IsCameraRawCode(source.decoderCode), raw) << source.path.toStdString();
      for (const ExportFormat format : {ExportFormat::Jpeg, ExportFormat::Tiff, ExportFormat::DeepTiff}) {
        if (format == ExportFormat::DeepTiff && !raw) continue;
        // The 16-bit development is offered only without edits.
        const std::vector<int32_t> edits =
            format == ExportFormat::DeepTiff ? std::vector<int32_t>{0} : std::vector<int32_t>{0, kDrawWithCorrection};
        for (const int32_t appliedEdits : edits)
          for (int turns = 0; turns < 4; ++turns) {
            source.quarterTurns = turns;
            source.appliedEdits = appliedEdits;
            const std::string what = std::string(kKindNames[int(kind)]) + " tagged " + std::to_string(orientation) +
                                     " as " + kFormatNames[int(format)] + ", " + std::to_string(turns) + " turns" +
                                     (appliedEdits ? ", corrected" : "");
            const ExportOutcome outcome = ExportImage(source, folder_, format, 7, *access_.CameraRaw(), workDir_);
            ASSERT_TRUE(outcome.ok) << what << ": " << outcome.reason.toStdString();
            // Among the sources only the camera JPEG holds a position, and the 16-bit format is
            // skipped for it, so this is true just for its plain TIFF copies.
            const bool gpsIntoTiff = kind == SourceKind::Jpeg && format != ExportFormat::Jpeg;
            // The turns add up modulo four: a picture tagged 8 needs three to stand upright, and
            // with two from the user that makes five, the same as one.
            written.push_back({what, outcome.target, kQuadrantsAfterTurns[(uprightTurns + turns) % 4],
                               gpsIntoTiff ? kNoGpsMethodInTiff : "OK"});
          }
      }
    }
  QStringList paths;
  for (const Written& file : written) paths << file.path;
  // The paths are in the order of written, and the loop relies on the verdicts coming back in that
  // order, one for each file.
  const QStringList verdicts = otherprograms::ExifToolVerdicts(paths);
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i].what);
    EXPECT_EQ(verdicts[qsizetype(i)], written[i].verdict);
    // The orientation tag is applied before the quadrants are read, so this judges pixels and tag
    // together: a turn made in the pixels but left in the tag as well would show here.
    EXPECT_EQ(fixtures::QuadrantsOf(otherprograms::AutoOriented(written[i].path)), written[i].shown);
  }
}

}  // namespace
