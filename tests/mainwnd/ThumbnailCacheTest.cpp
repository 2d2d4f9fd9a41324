/*
 * Runs the main window's loading over a folder whose pictures have entries in the desktop's shared
 * thumbnail cache. The trick is colour: pictures are green and entries planted by a script are
 * red, so the middle pixel of a grid cell tells whether the cache or the picture was used. Entries
 * are planted before ShowFolder starts the loading; afterwards the tests read the grid, the
 * entry's image text and the file modes.
 */
#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/mainwnd/FolderTreeDriver.h"
#include "tests/mainwnd/GridPixels.h"
#include "tests/support/ThumbnailCacheScript.h"

#include "catalogue/SharedThumbnailCache.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PictureTakerBar.h"

#include <QAction>
#include <QCryptographicHash>

#include <sys/stat.h>

// The loading run and the thumbnail cache desktops share.
class ThumbnailCacheTest : public MainFrameTest {
 protected:
  // The base fixture is set up first; the cache root is then taken from XDG_CACHE_HOME as the
  // environment holds it at that point.
  void SetUp() override {
    MainFrameTest::SetUp();
    root_ = qEnvironmentVariable("XDG_CACHE_HOME") + "/thumbnails";
    folder_ = treedriver::DocumentsFolder();
  }
  // A 3:2 green picture, larger than the box; the entries other programs wrote are red.
  QString GreenJpeg(const QString& name) {
    const QString path = folder_ + "/" + name;
    EXPECT_TRUE(fixtures::WriteJpeg(path, fixtures::SolidPicture(600, 400, Qt::green)));
    return path;
  }
  // An entry is named by the MD5 of the picture's file URI in hex. The URI comes from the
  // program's own function, since a different escaping of the path would give another name.
  QString EntryOf(const QString& picture) const {
    const QByteArray md5 = QCryptographicHash::hash(SharedThumbnailCache::FileUri(picture), QCryptographicHash::Md5);
    return root_ + "/large/" + md5.toHex() + ".png";
  }
  // Whole seconds, the unit Thumb::MTime is compared in.
  static qint64 TimeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mtim.tv_sec;
  }
  void ShowFolder() {
    frame_->CommandAction(cmd::kFolderMode)->trigger();
    FinishLoading();
    treedriver::ClickFolderInTree(frame_->Explorer(), folder_);
    FinishLoading();
  }
  // EXPECT lets the test go on after a failure, so a missing item is guarded against and an unset
  // colour becomes an invalid QColor.
  QColor Shown(const QString& fileName) {
    CThumbItem* item = Item(fileName);
    EXPECT_NE(item, nullptr) << fileName.toStdString();
    const std::optional<QColor> colour = item ? gridpixels::ThumbnailMiddle(*frame_->ThumbView(), *item) : std::nullopt;
    EXPECT_TRUE(colour) << fileName.toStdString();
    return colour.value_or(QColor());
  }
  bool ShowsAnEntryInRed(const QString& fileName) { return gridpixels::Near(Shown(fileName), Qt::red); }
  bool ShowsThePicture(const QString& fileName) { return gridpixels::Near(Shown(fileName), Qt::green); }

  // This folder_ hides the base fixture's member of the same name: the helpers here use the
  // documents folder, which the tree can show, while the base's methods keep their own.
  QString root_, folder_;
};

TEST_F(ThumbnailCacheTest, AnotherProgramsValidEntryIsShownAndAStaleOneIsReplaced) {
  const QString valid = GreenJpeg("valid.jpg"), stale = GreenJpeg("stale.jpg");
  // The 600 x 400 picture scaled to a longer side of 256: 400 * 256 / 600 is 170.67, rounded to
  // 171.
  const QImage red = fixtures::SolidPicture(256, 171, Qt::red);
  ASSERT_TRUE(testenv::WriteCacheEntryWithScript(root_, "large", valid, red));
  // The recorded time is an hour before the picture's own, which makes the entry stale; the one
  // above is given no time of its own choosing.
  ASSERT_TRUE(testenv::WriteCacheEntryWithScript(root_, "large", stale, red, TimeOf(stale) - 3600));

  ShowFolder();

  EXPECT_TRUE(ShowsAnEntryInRed("valid.jpg"));
  EXPECT_TRUE(ShowsThePicture("stale.jpg"));
  const QImage replaced(EntryOf(stale), "png");
  // The stale file has been written over in place, with the picture's present time and its green
  // pixels.
  EXPECT_EQ(replaced.text("Thumb::MTime").toLongLong(), TimeOf(stale));
  EXPECT_TRUE(gridpixels::Near(replaced.pixel(replaced.width() / 2, replaced.height() / 2), Qt::green));
}

TEST_F(ThumbnailCacheTest, ThumbnailsTheProgramMakesAreStoredAsTheStandardSays) {
  const QString picture = GreenJpeg("made.jpg");
  ShowFolder();

  const QImage entry(EntryOf(picture), "png");
  EXPECT_EQ(std::max(entry.width(), entry.height()), 256);  // the large class's size
  EXPECT_EQ(entry.text("Thumb::URI").toUtf8(), SharedThumbnailCache::FileUri(picture));
  EXPECT_EQ(entry.text("Thumb::MTime").toLongLong(), TimeOf(picture));
  struct stat status {};
  // lstat looks at the entry itself and would not follow a link. The mask 07777 takes in the
  // set-id and sticky bits, so those have to be clear too.
  ASSERT_EQ(::lstat(QFile::encodeName(EntryOf(picture)).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  ASSERT_EQ(::lstat(QFile::encodeName(root_ + "/large").constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(ThumbnailCacheTest, AnEditedPictureNeverGoesThroughTheCache) {
  const QString picture = GreenJpeg("turned.jpg");
  // A valid red entry is planted on purpose: if the edited picture were looked up in the cache, it
  // would show red.
  ASSERT_TRUE(testenv::WriteCacheEntryWithScript(root_, "large", picture, fixtures::SolidPicture(256, 171, Qt::red)));
  // Kept byte for byte, to show at the end that the turned thumbnail was not stored over the entry
  // of the unedited picture.
  const QByteArray entryBefore = testenv::ReadTextFile(EntryOf(picture));
  Images().AddWorkImage(picture, 1, kEditTurned, kEditTurned);
  frame_->CommandAction(cmd::kFolderMode)->trigger();
  FinishLoading();

  // Adds and switches to the work list in one click, so a second loading run has to finish before
  // the grid is read.
  QTest::mouseClick(frame_->LowerPane()->PictureBar()->Button(cmd::kTakerAddAndShow), Qt::LeftButton);
  ASSERT_TRUE(frame_->InWorkListMode());
  FinishLoading();

  EXPECT_TRUE(ShowsThePicture("turned.jpg"));
  EXPECT_EQ(testenv::ReadTextFile(EntryOf(picture)), entryBefore);
}
