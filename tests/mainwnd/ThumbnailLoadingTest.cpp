#include "tests/mainwnd/MainFrameFixture.h"

#include "catalogue/GridGeometry.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/ToolbarEx.h"

#include <QDir>
#include <QToolButton>

TEST_F(MainFrameTest, FolderOfImagesTextAndRawLoadsTheImagesAndShowsTheCounts) {
  const QString raw = folder_ + "/c.kd2";
  ASSERT_TRUE(fixtures::WriteRaw(raw, fixtures::QuadrantPicture(96, 64)));
  const QString text = folder_ + "/b.txt";
  testenv::WriteTextFile(text, "not a picture");
  frame_->EnterFolderMode();
  FinishLoading();

  frame_->OnFolderSelected({Picture("a.JPG"), text, raw});
  ASSERT_NE(frame_->ProgressBar(), nullptr);
  EXPECT_EQ(frame_->ProgressBar()->maximum(), 2);
  EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kSelectAll));  // nothing is offered while loading
  FinishLoading();

  EXPECT_EQ(frame_->ProgressBar(), nullptr);
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 2));
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
  EXPECT_EQ(frame_->PaneText(103), FormatResText(LoadResString(5063), {"Zarno PX-4400"}));
  for (CThumbItem* item : Images().FolderList().Visible()) {
    EXPECT_TRUE(item->thumbDC) << item->fileName.toStdString();
    EXPECT_FALSE(item->imageRect.IsEmpty()) << item->fileName.toStdString();
    EXPECT_NE(item->decoderCode, 0) << item->fileName.toStdString();
  }
  EXPECT_EQ(app_->m_bLoading, 0);
  EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kSelectAll));
}

TEST_F(MainFrameTest, RunWithNothingToShowEndsWithCountsZeroAndNoProgressBar) {
  struct Case {
    const char* name;
    bool typesDisabled;
  };
  for (const Case& c : {Case{"empty folder", false}, Case{"every type disabled", true}}) {
    SCOPED_TRACE(c.name);
    QStringList paths;
    if (c.typesDisabled) {
      paths << Picture("x.jpg");
      app_->m_settings.showJpeg = 0;
    }
    frame_->EnterFolderMode();
    frame_->OnFolderSelected(paths);
    EXPECT_EQ(frame_->ProgressBar(), nullptr);
    FinishLoading();
    EXPECT_EQ(frame_->PaneText(101), CountText(5061, 0));
    EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
    for (CThumbItem* item = Images().FolderList().Head(); item; item = item->next) EXPECT_FALSE(item->thumbDC);
  }
}

// The toolbar's size buttons are offered only between loading runs (every command is off while
// one runs); a new size releases the thumbnails and loads the list again from its head.
TEST_F(MainFrameTest, ThumbnailSizeFromTheToolbarLoadsTheListAgain) {
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"}) Images().AddWorkImage(Picture(name), 0, 0, 0);
  frame_->EnterWorkListMode(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Images().WorkList().Head()->thumbDC != nullptr; }, 20000));
  ASSERT_TRUE(frame_->IsLoading());
  QToolButton* small = frame_->MainToolbar()->ButtonFor(cmd::kThumbSmall);
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(small->isEnabled());
  FinishLoading();
  ASSERT_TRUE(small->isEnabled());

  QTest::mouseClick(small, Qt::LeftButton);
  EXPECT_TRUE(frame_->IsLoading());
  EXPECT_EQ(Images().LoadCursor(), Images().HeadOfCurrent());
  for (CThumbItem* item : Images().WorkList().Visible()) EXPECT_FALSE(item->thumbDC);
  EXPECT_EQ(app_->m_settings.thumbnailSize, 2);
  FinishLoading();
  for (CThumbItem* item : Images().WorkList().Visible()) EXPECT_TRUE(item->thumbDC);
  EXPECT_TRUE(frame_->MainToolbar()->IsCommandChecked(cmd::kThumbSmall));
  EXPECT_FALSE(frame_->MainToolbar()->IsCommandChecked(cmd::kThumbLarge));
  // The grid is laid out in small cells.
  EXPECT_EQ(Images().WorkList().Head()->cellRect.right - Images().WorkList().Head()->cellRect.left,
            GetCellSize(2).cx);

  // The size in force is chosen again: nothing is released or loaded.
  QTest::mouseClick(small, Qt::LeftButton);
  EXPECT_FALSE(frame_->IsLoading());
  EXPECT_TRUE(Images().WorkList().Head()->thumbDC);
}
