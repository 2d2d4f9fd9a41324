/*
 * Drives the launcher's edit dialog with mouse clicks and key presses and compares its rows with
 * the settings, the launcher's buttons and the menu cascade. A test first declares the poster
 * application where it wants one, then starts the main window, which takes up that declaration,
 * and only then opens the dialog on the running launcher. Changed rows reach the settings lists
 * while the dialog is still open; the buttons and the cascade are compared once it has closed.
 */
#include "tests/launcher/LauncherFixture.h"

#include "launcher/LauncherEditDlg.h"
#include "mainwnd/controls/BitmapSwitch.h"
#include "tests/support/WindowDriver.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class LauncherEditDlgTest : public LauncherTest {
 protected:
  // A Qt parent deletes its children: were the main window destroyed first, dialog_ would
  // afterwards delete the same dialog a second time.
  void TearDown() override {
    dialog_.reset();  // before the main window that owns it
    LauncherTest::TearDown();
  }
  // Quorvin and three programs A, B, C.
  void StartWithThree() {
    Declare({Program("Zarno/Quorvin"), "2.0", Program("Zarno/QVLoader")});
    Start({"A", "B", "C"}, {Program("tools/a"), Program("tools/b"), Program("tools/c")});
  }
  // The dialog is shown without a modal loop, so control comes back to the test, which can then
  // click. It must be on screen first, as focus and column widths are checked right after.
  void Open() {
    dialog_ = std::make_unique<CLauncherEditDlg>(*launcher_, frame_);
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < dialog_->List()->topLevelItemCount(); ++i) rows << dialog_->List()->topLevelItem(i)->text(0);
    return rows;
  }
  // The index of the selected row, or -1 when no row is selected.
  int Selected() const {
    const QList<QTreeWidgetItem*> items = dialog_->List()->selectedItems();
    return items.isEmpty() ? -1 : dialog_->List()->indexOfTopLevelItem(items[0]);
  }
  bool Enabled(int id) const { return dialog_->Control(id)->isEnabled(); }
  // A disabled widget drops mouse clicks, so the same call also serves to show that a move past
  // either end changes nothing.
  void Click(int id) { QTest::mouseClick(dialog_->Control(id), Qt::LeftButton); }
  QStringList ButtonTexts() const {
    QStringList texts;
    for (const QAction* action : launcher_->actions()) texts << action->text();
    return texts;
  }

  std::unique_ptr<CLauncherEditDlg> dialog_;
};

TEST_F(LauncherEditDlgTest, WithOnlyQuorvinTheListIsEmptyAndAddHasTheFocus) {
  Declare({Program("Zarno/Quorvin"), "2.0", {}});
  Start({}, {});
  Open();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_FALSE(Enabled(1004));
  EXPECT_FALSE(Enabled(1005));
  EXPECT_FALSE(Enabled(1006));
  EXPECT_TRUE(Enabled(1007));
  EXPECT_EQ(QApplication::focusWidget(), dialog_->Control(1007));
  EXPECT_EQ(dialog_->List()->headerItem()->text(0), LoadResString(5177));
  EXPECT_EQ(dialog_->List()->headerItem()->text(1), LoadResString(5178));
}

TEST_F(LauncherEditDlgTest, TheColumnsShareTheListAThirdToTheNameAndALongPathKeepsItsProgramName) {
  // Six times 22 characters of folders stand before the program's name; cut at its end, such a
  // path would lose the name.
  const QString deep = "tools/" + QString("very-long-folder-name/").repeated(6) + "retouch";
  Start({"Retouch"}, {Program(deep)});
  Open();
  QTreeWidget* list = dialog_->List();
  const int inside = list->viewport()->width();
  // The tolerance covers rounding: with 302 pixels inside, the division gives 100, and a column of
  // 101 still passes.
  EXPECT_NEAR(list->header()->sectionSize(0), inside / 3, 1);
  EXPECT_EQ(list->header()->length(), inside);  // nothing beyond the list's edge
  EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
  // Cut in the middle, the path still ends with the program's name.
  const QString shown = list->fontMetrics().elidedText(list->topLevelItem(0)->text(1), list->textElideMode(),
                                                       list->header()->sectionSize(1) - 8);
  EXPECT_TRUE(shown.endsWith("retouch")) << shown.toStdString();
}

TEST_F(LauncherEditDlgTest, MovesAndRemovalsApplyAtOnceAndEscapeKeepsThemAndRefreshesTheLauncher) {
  StartWithThree();
  Open();
  EXPECT_EQ(Rows(), (QStringList{"A", "B", "C"}));  // the poster application is not listed
  EXPECT_EQ(Selected(), 0);
  EXPECT_FALSE(Enabled(1004));
  EXPECT_TRUE(Enabled(1005));

  Click(1004);  // the first row cannot go up
  EXPECT_EQ(Rows(), (QStringList{"A", "B", "C"}));
  Click(1005);
  EXPECT_EQ(Rows(), (QStringList{"B", "A", "C"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(Enabled(1004) && Enabled(1005) && Enabled(1006));
  Click(1005);
  EXPECT_EQ(Selected(), 2);
  EXPECT_FALSE(Enabled(1005));
  Click(1005);  // the last row cannot go down
  EXPECT_EQ(Rows(), (QStringList{"B", "C", "A"}));
  // Quorvin holds entry 0 without having a row, so row i is entry i + 1: "A", now in row 2, is
  // entry 3 of the settings.
  EXPECT_EQ(app_->m_settings.launcherNames, (QStringList{"Quorvin", "B", "C", "A"}));

  Click(1006);  // removing the last row selects the one before it
  EXPECT_EQ(Rows(), (QStringList{"B", "C"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(Enabled(1007));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // from the focused row
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(app_->m_settings.launcherNames, (QStringList{"Quorvin", "B", "C"}));
  EXPECT_EQ(ButtonTexts(), (QStringList{"Quorvin", "B", "C"}));
  // A command is 14000 plus the entry's index. Quorvin at index 0 is left out of the cascade, so
  // "B" and "C" answer to 14001 and 14002.
  EXPECT_EQ(CascadeCommands(MenuCascade()), (QList<int>{14001, 14002}));
}

TEST_F(LauncherEditDlgTest, RemovingEveryRowLeavesOnlyAddAndEnterClosesWithTheRefresh) {
  Start({"A"}, {Program("tools/a")});
  Open();
  QTest::mouseClick(dialog_->List()->viewport(), Qt::LeftButton, {},
                    dialog_->List()->visualItemRect(dialog_->List()->topLevelItem(0)).center());
  EXPECT_TRUE(Enabled(1006));
  Click(1006);
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_FALSE(Enabled(1004) || Enabled(1005) || Enabled(1006));
  EXPECT_EQ(QApplication::focusWidget(), dialog_->Control(1007));
  // The focus went to the Add button with the last row; it is put back on the list so that Enter
  // is tried from there and presses no button.
  dialog_->List()->setFocus();
  QTest::keyClick(dialog_->List(), Qt::Key_Return);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(ButtonTexts().isEmpty());
  EXPECT_FALSE(MenuCascade()->isEnabled());
}

TEST_F(LauncherEditDlgTest, AddTakesTheChosenFileOnceAndSelectsItsRow) {
  StartWithThree();
  const QString tool = Program("tools/new.tool");
  Open();
  // The second round chooses the same file again and must add nothing, so after both rounds the
  // new row is still index 3 of four.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // In place before the click: the chooser has to open, be answered and close within it, as
    // windowsSeen is read straight afterwards.
    ModalDialogDriver chooser("QFileDialog", {[&](QDialog& dialog) {
                                // Typed whole, as a person may: the name is then not looked up in
                                // the folder the chooser reads in the background.
                                auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                                ASSERT_NE(name, nullptr);
                                name->setText(tool);
                                QMetaObject::invokeMethod(&dialog, "accept");
                              }});
    Click(1007);
    EXPECT_EQ(chooser.windowsSeen, 1);
  }
  EXPECT_EQ(Rows(), (QStringList{"A", "B", "C", "new"}));
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(app_->m_settings.launcherPaths.last(), tool);
  Click(1008);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(ButtonTexts().last(), "new");
}

}  // namespace
