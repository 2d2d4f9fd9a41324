#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/mainwnd/FolderTreeDriver.h"

#include "app/SettingsFile.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/ToolbarEx.h"
#include "viewer/PictureTakerBar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSplitterHandle>

using treedriver::ChildWithPath;

// The window as the user sees it: the tree, the grid, the lower pane and the toolbar together.
class MainFrameLayoutTest : public MainFrameTest {
 protected:
  // QSplitter reports 0 for a collapsed or hidden pane, so 0 from these two helpers means that the
  // pane takes no room.
  int TreeWidth() const { return frame_->OuterSplitter()->sizes().at(0); }
  int LowerPaneHeight() const { return frame_->InnerSplitter()->sizes().at(1); }
  DOvarAdodoVidAze* PictureBar() const { return frame_->LowerPane()->PictureBar(); }

  QString DocumentsFolder() { return treedriver::DocumentsFolder(); }
  void ClickFolderInTree(const QString& folder) { treedriver::ClickFolderInTree(frame_->Explorer(), folder); }
};

TEST_F(MainFrameLayoutTest, SelectingAFolderInTheTreeLoadsItsImagesAndShowsTheCounts) {
  const QString folder = DocumentsFolder();
  ASSERT_TRUE(fixtures::WriteJpeg(folder + "/a.JPG", fixtures::QuadrantPicture(120, 80)));
  testenv::WriteTextFile(folder + "/b.txt", "not a picture");
  ASSERT_TRUE(fixtures::WriteRaw(folder + "/c.kd2", fixtures::QuadrantPicture(96, 64)));
  Choose(cmd::kFolderMode);
  FinishLoading();
  EXPECT_GT(TreeWidth(), 0);

  ClickFolderInTree(folder);
  EXPECT_TRUE(frame_->IsLoading());
  FinishLoading();

  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 2));
  QStringList names;
  for (CThumbItem* item : Images().FolderList().Visible()) {
    names << item->fileName;
    EXPECT_TRUE(item->thumbDC) << item->fileName.toStdString();
    EXPECT_NE(item->decoderCode, 0) << item->fileName.toStdString();
  }
  names.sort();
  EXPECT_EQ(names, (QStringList{"a.JPG", "c.kd2"}));

  // The tree's choice is what the settings keep at exit.
  app_->m_settings.startRule = 0;
  frame_->close();
  EXPECT_EQ(app_->m_settings.lastFolder, folder);
}

TEST_F(MainFrameLayoutTest, TheLowerPaneOpensForFolderModeAndClosesAgainOnReturn) {
  EXPECT_EQ(TreeWidth(), 0);
  EXPECT_GT(LowerPaneHeight(), 0);
  EXPECT_FALSE(PictureBar()->isVisible());
  Choose(cmd::kLowerPane);  // View > Lower Pane closes it
  EXPECT_EQ(LowerPaneHeight(), 0);

  Choose(cmd::kFolderMode);
  FinishLoading();
  EXPECT_EQ(LowerPaneHeight(), 57);
  EXPECT_TRUE(PictureBar()->isVisible());
  EXPECT_GE(TreeWidth(), 150);  // and as wide as the names need
  EXPECT_FALSE(frame_->MainToolbar()->isVisible());

  frame_->EnterWorkListMode(true);
  FinishLoading();
  EXPECT_EQ(LowerPaneHeight(), 0);
  EXPECT_FALSE(PictureBar()->isVisible());
  EXPECT_EQ(TreeWidth(), 0);
  EXPECT_TRUE(frame_->MainToolbar()->isVisible());
}

TEST_F(MainFrameLayoutTest, ThePictureTakerButtonsTakeTheFolderSelectionIntoTheWorkList) {
  Choose(cmd::kFolderMode);
  frame_->OnFolderSelected({Picture("a.jpg"), Picture("b.jpg")});
  FinishLoading();
  Select({"a.jpg"});
  ClickTakerButton(cmd::kTakerAddToWorkList);
  EXPECT_EQ(app_->m_nViewMode, kWorkListMode);
  EXPECT_EQ(WorkNames(), QStringList{"a.jpg"});
  EXPECT_EQ(TreeWidth(), 0);
  FinishLoading();
  CToolbarEx* toolbar = frame_->MainToolbar();
  EXPECT_TRUE(toolbar->isVisible());
  for (int id : CToolbarEx::ButtonCommands()) EXPECT_EQ(toolbar->IsCommandEnabled(id), frame_->IsCommandEnabled(id)) << id;

  Choose(cmd::kFolderMode);
  FinishLoading();
  Select({"b.jpg"});
  ClickTakerButton(cmd::kTakerAddAndShow);
  EXPECT_EQ(app_->m_nViewMode, kWorkListMode);
  EXPECT_EQ(WorkNames(), QStringList{"a.jpg"});  // the way back takes nothing along
  EXPECT_FALSE(PictureBar()->isVisible());
}

// F5 reads the folder shown again, new pictures included, and the tree stays on it.
TEST_F(MainFrameLayoutTest, RefreshRereadsTheFolderShownAndKeepsItSelected) {
  const QString folder = DocumentsFolder();
  ASSERT_TRUE(fixtures::WriteJpeg(folder + "/a.jpg", fixtures::QuadrantPicture(120, 80)));
  frame_->CommandAction(cmd::kFolderMode)->trigger();
  FinishLoading();
  ClickFolderInTree(folder);
  FinishLoading();
  ASSERT_EQ(frame_->PaneText(101), CountText(5061, 1));

  ASSERT_TRUE(fixtures::WriteJpeg(folder + "/b.jpg", fixtures::QuadrantPicture(120, 80)));
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_, Qt::Key_F5);
  FinishLoading();
  const QTreeWidgetItem* current = frame_->Explorer()->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->toolTip(0).toStdString(), folder.toStdString());
  EXPECT_FALSE(frame_->Explorer()->visualItemRect(current).isEmpty()) << "the folder is shown in the tree";
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 2));
}

// The tree opens wide enough for the names it shows; the width the user drags it to is the one
// it opens at again, in the next run too.
TEST_F(MainFrameLayoutTest, TheTreeOpensWideEnoughForItsNamesAndKeepsTheWidthTheUserGaveIt) {
  // Wider than the tree's first 150 pixels, narrower than the window lets it grow.
  const QString folder = qEnvironmentVariable("HOME") + "/Documents/Pictures of the summer holiday";
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto startIn = [&](int storedTreeWidth) {
    StartMainWindow([&](CKestoApp& app) {
      app.m_settings.lastFolder = app.m_strCurrentFolder = folder;
      app.m_settings.lastTreePath = app.m_strTreePath = folder;
      app.m_settings.treeWidth = storedTreeWidth;
    });
    frame_->CommandAction(cmd::kFolderMode)->trigger();
    FinishLoading();
    ASSERT_NE(frame_->Explorer()->currentItem(), nullptr);
    ASSERT_EQ(frame_->Explorer()->currentItem()->toolTip(0).toStdString(), folder.toStdString());
  };
  startIn(0);
  CExplorer* tree = frame_->Explorer();
  const QModelIndex shown = tree->currentIndex();
  EXPECT_EQ(tree->horizontalScrollBar()->value(), 0);
  EXPECT_LE(tree->visualRect(shown).left() + tree->sizeHintForIndex(shown).width(), tree->viewport()->width())
      << "the folder's name shows whole";
  EXPECT_GT(TreeWidth(), 150);

  // The user narrows the tree by its bar.
  QSplitterHandle* bar = frame_->OuterSplitter()->handle(1);
  const QPoint grab(bar->width() / 2, bar->height() / 2);
  const QPoint target = bar->mapFromParent(QPoint(200 + grab.x(), bar->y() + grab.y()));
  QTest::mousePress(bar, Qt::LeftButton, {}, grab);
  QMouseEvent move(QEvent::MouseMove, target, bar->mapToGlobal(target), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, target);
  const int given = TreeWidth();
  ASSERT_LT(given, 210);

  // The next run reads the width back from the settings file and opens the tree at it.
  ASSERT_TRUE(frame_->close());
  AppSettings stored;
  ASSERT_TRUE(ReadSettingsFile(app_->m_strIniPath, &stored));
  EXPECT_EQ(stored.treeWidth, given);
  startIn(stored.treeWidth);
  EXPECT_EQ(TreeWidth(), given);
  QDir(folder).removeRecursively();
}
