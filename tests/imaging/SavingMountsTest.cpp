// Saving where the disk is full or read-only, on file systems mounted in a private namespace;
// run elsewhere these are skipped, saying why.

#include "imaging/DecoderCodes.h"
#include "imaging/ExifRewrite.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageExport.h"
#include "imaging/SaveParameters.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/imaging/SavingTestSupport.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace savingtest;

namespace {

// Takes the system's own wording for an errno value, so the expected text follows the C library
// and locale in use.
QString Reason(int error) { return QString::fromLocal8Bit(strerror(error)); }

// Gives the tests a small tmpfs that runs out of space and a read-only one that holds the source
// picture, while work_ and out_ stay on the ordinary temporary folder. A test can thus make one
// side of an export fail and keep the other usable.
class MountedSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    imagingtest::UseEnglishResources();
    root_ = testenv::MakeTempDir("mounts");
    full_ = root_ + "/full";
    readOnly_ = root_ + "/read-only";
    QDir().mkpath(full_);
    QDir().mkpath(readOnly_);
    // The paths are set before this point because GoogleTest calls TearDown even after a skipped
    // SetUp, and TearDown hands them to Unmount.
    if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
    ASSERT_EQ(privatemounts::MountTmpfs(full_, 64), "");
    ASSERT_EQ(privatemounts::MountTmpfs(readOnly_, 4096), "");
    source_.path = readOnly_ + "/IMG_1.jpg";
    fixtures::PictureOptions options;
    options.orientation = 6;
    options.exif = {fixtures::Ascii(271, "Zarno")};
    // Noise compresses badly, which keeps the JPEG large for its 400 by 300 pixels.
    ASSERT_TRUE(fixtures::WriteJpeg(source_.path, fixtures::NoisePicture(400, 300, 14), options));
    // The source has to be written first; after this the mount takes no more files.
    ASSERT_EQ(privatemounts::RemountReadOnly(readOnly_), "");
    source_.decoderCode = kCodeJpeg;
    source_.quarterTurns = 1;
    source_.appliedEdits = 1;
    work_ = root_ + "/work";
    out_ = root_ + "/out";
    QDir().mkpath(work_);
    QDir().mkpath(out_);
  }
  void TearDown() override {
    privatemounts::Unmount(readOnly_);
    privatemounts::Unmount(full_);
  }
  // Hidden entries are listed too, so a leftover temporary with a leading dot is noticed.
  static QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  ExportOutcome Export(const QString& folder, const QString& work) {
    return ExportImage(source_, folder, ExportFormat::Jpeg, 7, *access_.CameraRaw(), work);
  }

  ImageAccess access_;
  QString root_, full_, readOnly_, work_, out_;
  ExportSource source_;
};

TEST_F(MountedSaving, AReadOnlySourceOnAReadOnlyMountConvertsAndStaysAsItWas) {
  const FileState before = StateOf(source_.path);
  const ExportOutcome outcome = Export(out_, work_);
  ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
  EXPECT_EQ(Entries(out_), QStringList{"IMG_1.jpg"});
  EXPECT_TRUE(StateOf(source_.path) == before);
  EXPECT_EQ(Entries(work_), QStringList());
}

TEST_F(MountedSaving, AFullTargetOrWorkFolderFailsTheImageWithTheSystemsReasonAndLeavesNothing) {
  const struct {
    const char* name;
    QString folder, work;
  } cases[] = {{"target full", full_, work_}, {"work folder full", out_, full_}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExportOutcome outcome = Export(c.folder, c.work);
    EXPECT_FALSE(outcome.ok);
    // The reason may hold more than the system's text here, hence contains and not equality.
    EXPECT_TRUE(outcome.reason.contains(Reason(ENOSPC))) << outcome.reason.toStdString();
    EXPECT_EQ(Entries(c.folder), QStringList());
    EXPECT_EQ(Entries(c.work), QStringList());
  }
}

TEST_F(MountedSaving, AReadOnlyTargetFolderFailsWithTheSystemsReason) {
  const ExportOutcome outcome = Export(readOnly_, work_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.reason, Reason(EROFS));
  // The source lives on this mount, so its own name is the one entry expected.
  EXPECT_EQ(Entries(readOnly_), QStringList{"IMG_1.jpg"});
  EXPECT_EQ(Entries(work_), QStringList());
}

TEST_F(MountedSaving, AnExifRewriteOnAFullDiskLeavesTheTargetByteForByte) {
  // A small picture that fits, then a source whose metadata does not.
  const QString target = full_ + "/small.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(target, fixtures::QuadrantPicture(64, 48)));
  // Uses up most of the small mount, leaving too little room for a second copy of the picture with
  // its new metadata.
  testenv::WriteTextFile(full_ + "/filler", QByteArray(60 * 1024, 'x'));
  const FileState before = StateOf(target);
  ShootingInfo info;
  // 8000 characters make the metadata larger than the space left beside the filler.
  info.rightsNotice = QString(8000, 'c');
  QString reason;
  EXPECT_EQ(RewriteExif(kSaveFormatJpeg, source_.path, target, info, &reason), FALSE);
  EXPECT_EQ(reason, Reason(ENOSPC));
  EXPECT_TRUE(StateOf(target) == before);
  // Just the two files put there remain, so the failed rewrite left no temporary behind.
  EXPECT_EQ(Entries(full_), QStringList({"filler", "small.jpg"}));
}

}  // namespace
