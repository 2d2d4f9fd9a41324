// The conversion chain judged from outside: exiftool, ImageMagick and the decoded pixels.

#include "imaging/DecoderCodes.h"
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
  const QByteArray dump = RunProgram("exiftool", {"-v3", "--", path});
  const qsizetype tag = dump.indexOf("ExposureTime = 0.008 (1/125)");
  return tag >= 0 && dump.indexOf("01 00 00 00 7d 00 00 00", tag) > tag;
}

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
    ASSERT_TRUE(WriteCameraPicture(source_.path, 6));
    source_.decoderCode = kCodeJpeg;
    source_.quarterTurns = 1;
    source_.appliedEdits = 1;
    source_.info = InfoForTarget();
  }

  ExportOutcome Export(ExportFormat format) {
    return ExportImage(source_, folder_, format, 7, *access_.CameraRaw(), workDir_);
  }

  QStringList FolderEntries() const {
    return QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  ImageAccess access_;
  QString root_, folder_, workDir_;
  ExportSource source_;
};

TEST_F(ImageExportTest, JpegAtPosition7IsTurnedWithTheSourcesMetadataRefreshedAsExiftoolReadsIt) {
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
  EXPECT_LT(MeanDifference(written, expected), 8.0);

  const QJsonObject tags = ExifTool(outcome.target);
  EXPECT_EQ(tags["Orientation"].toInt(), 1);
  EXPECT_EQ(tags["Software"].toString(), "Pictavo");
  EXPECT_EQ(tags["Make"].toString(), "InfoMake");
  EXPECT_EQ(tags["Model"].toString(), "InfoModel");
  EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2025:01:02 03:04:05");
  EXPECT_EQ(tags["Copyright"].toString(), "(c) Info");
  EXPECT_EQ(tags["ISO"].toInt(), 400);
  EXPECT_EQ(tags["GPSLatitudeRef"].toString(), "N");
  EXPECT_DOUBLE_EQ(tags["GPSAltitude"].toDouble(), 123.4);
  EXPECT_EQ(tags["ExifImageWidth"].toInt(), kWidth);
  EXPECT_EQ(tags["ExifImageHeight"].toInt(), kHeight);
  EXPECT_TRUE(HoldsExposure1By125(outcome.target));

  const QImage thumbnail = QImage::fromData(ExifToolBinary(outcome.target, "ThumbnailImage"));
  ASSERT_FALSE(thumbnail.isNull());
  EXPECT_EQ(Quadrants(thumbnail), kTurnedTwice);
  EXPECT_EQ(ExifToolBinary(outcome.target, "ICC_Profile"), CameraProfile());
  EXPECT_EQ(RunProgram("identify", {"-format", "%Q", outcome.target}).trimmed(), "78");
  EXPECT_EQ(ExifToolValidation(outcome.target), "OK");
}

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
  EXPECT_EQ(tags["ExifImageWidth"].toInt(), kWidth);
  EXPECT_EQ(tags["ImageWidth"].toInt(), kWidth);
  EXPECT_TRUE(HoldsExposure1By125(outcome.target));
  EXPECT_EQ(ExifToolBinary(outcome.target, "ICC_Profile"), CameraProfile());
}

}  // namespace

namespace {

TEST_F(ImageExportTest, ATakenNameIsSkippedAndNothingIsWrittenThroughALink) {
  testenv::WriteTextFile(folder_ + "/IMG_1.jpg", "first");
  testenv::WriteTextFile(folder_ + "/IMG_1(2).jpg", "second");
  QFile::link(root_ + "/elsewhere.jpg", folder_ + "/IMG_1(3).jpg");  // dangling
  const ExportOutcome outcome = Export(ExportFormat::Jpeg);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(outcome.target, folder_ + "/IMG_1(4).jpg");
  EXPECT_EQ(testenv::ReadTextFile(folder_ + "/IMG_1.jpg"), "first");
  EXPECT_FALSE(QFile::exists(root_ + "/elsewhere.jpg"));
  EXPECT_EQ(FolderEntries(), QStringList({"IMG_1(2).jpg", "IMG_1(3).jpg", "IMG_1(4).jpg", "IMG_1.jpg"}));
}

TEST_F(ImageExportTest, ABrokenOrVanishedSourceFailsWithAReasonAndLeavesNothing) {
  const QString broken = root_ + "/broken.jpg";
  QByteArray bytes = fixtures::EncodeJpeg(fixtures::QuadrantPicture(kWidth, kHeight));
  testenv::WriteTextFile(broken, bytes.left(bytes.size() / 3));
  for (const QString& path : {broken, root_ + "/vanished.jpg"}) {
    SCOPED_TRACE(path.toStdString());
    source_.path = path;
    const ExportOutcome outcome = Export(ExportFormat::Jpeg);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.reason.isEmpty());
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
  source_.quarterTurns = 0;
  source_.appliedEdits = 0;
  const ExportOutcome outcome = Export(ExportFormat::DeepTiff);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(outcome.target, folder_ + "/portrait.tiff");
  EXPECT_EQ(Quadrants(StoredPixels(outcome.target)), kTurnedOnce);
  const QJsonObject tags = ExifTool(outcome.target);
  EXPECT_EQ(tags["BitsPerSample"].toString(), "16 16 16");
  EXPECT_EQ(tags["Make"].toString(), "InfoMake");
  EXPECT_EQ(FolderEntries(), QStringList{"portrait.tiff"});
}

}  // namespace
