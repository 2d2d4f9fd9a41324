/*
 * Checks that measuring and deleting temporary files stay within the work folder itself. Links in
 * it are counted and removed as links, while their targets and the sub-folders stay.
 * WorkFolderFixture builds the folder anew for each test.
 */
#include "app/FileUtils.h"
#include "app/TemporaryFiles.h"

#include "tests/support/WorkFolderFixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(TemporaryFiles, DeletionTakesTheFolderOwnFilesAndLinksButNoLinkTargetOrSubFolder) {
  WorkFolderFixture fixture;
  EXPECT_EQ(MeasureTemporaryFiles(fixture.work).count, WorkFolderFixture::kFilesToDelete);
  EXPECT_GE(MeasureTemporaryFiles(fixture.work).bytes, 3100);

  DeleteTemporaryFiles(fixture.work);

  EXPECT_EQ(fixture.Entries(), QStringList({"sub", "sub/.kept", "sub/kept.jpg"}));
  EXPECT_EQ(testenv::ReadTextFile(fixture.outsideFile), "outside");
  // The target is read-only from the start. Lifting that protection through the link before
  // deleting would show here as a write bit.
  EXPECT_EQ(QFileInfo(fixture.outsideFile).permissions() & QFile::WriteOwner, 0) << "the link's target was changed";
  EXPECT_EQ(testenv::ReadTextFile(fixture.outsideFolder + "/inside.jpg"), "inside");
  EXPECT_EQ(MeasureTemporaryFiles(fixture.work).count, 0);
}

TEST(TemporaryFiles, AnEmptyOrRelativeWorkFolderMeansNothingToDelete) {
  WorkFolderFixture fixture;
  const QString current = QDir::currentPath();
  // Inside the work folder, "." and "sub" name real folders with files, so a relative path that
  // was followed would do damage.
  ASSERT_TRUE(QDir::setCurrent(fixture.work));
  for (const QString& workDir : {QString(), QString("."), QString("Temp"), QString("sub")}) {
    EXPECT_EQ(MeasureTemporaryFiles(workDir).count, 0) << workDir.toStdString();
    DeleteTemporaryFiles(workDir);
  }
  QDir::setCurrent(current);
  EXPECT_EQ(MeasureTemporaryFiles(fixture.work).count, WorkFolderFixture::kFilesToDelete);
  EXPECT_TRUE(QFileInfo::exists(fixture.work + "/sub/kept.jpg"));
}

TEST(TemporaryFiles, ForcedDeleteRemovesALinkAsTheLinkWhateverItPointsAt) {
  WorkFolderFixture fixture;
  for (const char* link : {"link-to-file.jpg", "link-to-folder", "dangling.jpg"}) {
    EXPECT_TRUE(DeleteFileForced(fixture.work + "/" + link)) << link;
    EXPECT_FALSE(QFileInfo(fixture.work + "/" + link).isSymLink()) << link;
  }
  EXPECT_EQ(QFileInfo(fixture.outsideFile).permissions() & QFile::WriteOwner, 0);
  EXPECT_TRUE(QFileInfo::exists(fixture.outsideFolder + "/inside.jpg"));
  // A folder is refused, even by the forced delete.
  EXPECT_FALSE(DeleteFileForced(fixture.work + "/sub"));
}

}  // namespace
