#include "tests/launcher/LauncherFixture.h"

#include "tests/support/WindowDriver.h"

#include <QProgressDialog>
#include <QPushButton>

namespace {

class CopyProgressTest : public LauncherTest {
 protected:
  void StartViewer() {
    viewer_ = Program("tools/viewer");
    Start({"Viewer"}, {viewer_});
    // Without a delay the window does not depend on how fast the machine copies.
    launcher_->SetCopyProgressDelay(0);
  }

  // Pictures in the work list, all selected, the `edited` ones turned by the user; large enough
  // that their copies take a moment each.
  void LoadPictures(const QStringList& edited, const QStringList& plain) {
    for (const QString& name : edited) Images().AddWorkImage(Picture(name, 1200, 800), 1, kEditTurned, 0);
    for (const QString& name : plain) Images().AddWorkImage(Picture(name, 1200, 800), 0, 0, 0);
    // The items are selected only once loading has finished. Setting `selected` directly bypasses
    // the window's own selection handling, so the command states are refreshed by hand.
    frame_->EnterWorkListMode(true);
    FinishLoading();
    for (CThumbItem* item : Images().CurrentChain().Visible()) item->selected = 1;
    frame_->UpdateCommandStates(false);
  }

  QStringList WorkFiles() const { return QDir(app_->m_strWorkDir).entryList(QDir::Files); }

  QString viewer_;
};

TEST_F(CopyProgressTest, SeveralCopiesAreCountedInAWindowModalToTheMainWindowAndThenHandedOff) {
  StartViewer();
  LoadPictures({"e1.jpg", "e2.jpg", "e3.jpg", "e4.jpg"}, {"plain.jpg"});
  int maximum = -1;
  bool modalToMainWindow = false;
  ModalDialogDriver progress("QProgressDialog", {[&](QDialog& window) {
                               maximum = static_cast<QProgressDialog&>(window).maximum();
                               modalToMainWindow = window.windowModality() == Qt::WindowModal &&
                                                   window.parentWidget() == frame_;
                             }});
  frame_->CommandAction(14000)->trigger();  // Tools > Open with > Viewer
  EXPECT_EQ(progress.windowsSeen, 1);
  EXPECT_EQ(maximum, 4);
  EXPECT_TRUE(modalToMainWindow);

  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  ASSERT_EQ(run->argv.size(), 6);
  int copies = 0;
  for (qsizetype i = 1; i < run->argv.size(); ++i) {
    const QFileInfo handedOff(QFile::decodeName(run->argv[i]));
    EXPECT_TRUE(handedOff.isFile()) << run->argv[i].constData();
    copies += handedOff.absolutePath() == app_->m_strWorkDir;
  }
  EXPECT_EQ(copies, 4);
}

TEST_F(CopyProgressTest, CancelStartsNothingAndLeavesNoCopies) {
  StartViewer();
  LoadPictures({"e1.jpg", "e2.jpg", "e3.jpg", "e4.jpg", "e5.jpg", "e6.jpg"}, {});
  const QStringList before = WorkFiles();
  ModalDialogDriver progress("QProgressDialog", {[](QDialog& window) {
                               QTest::mouseClick(window.findChild<QPushButton*>(), Qt::LeftButton);
                             }});
  frame_->CommandAction(14000)->trigger();
  EXPECT_EQ(progress.windowsSeen, 1);
  EXPECT_FALSE(recorder_.NextRun(500));
  EXPECT_EQ(WorkFiles(), before);
  for (CThumbItem* item : Images().CurrentChain().Visible()) EXPECT_TRUE(item->handOffPath.isEmpty());
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(CopyProgressTest, OneCopyOrNoneShowsNoWindow) {
  StartViewer();
  LoadPictures({"edited.jpg"}, {"plain.jpg", "alone.jpg"});
  const QStringList selections[] = {{"alone.jpg"}, {"edited.jpg", "plain.jpg"}};
  for (const QStringList& selected : selections) {
    Select(selected);
    ModalDialogDriver progress("QProgressDialog", {});
    frame_->CommandAction(14000)->trigger();
    const std::optional<LaunchRecord> run = recorder_.NextRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->argv.size(), 1 + selected.size());
    EXPECT_EQ(progress.windowsSeen, 0) << selected.join(' ').toStdString();
  }
}

}  // namespace
