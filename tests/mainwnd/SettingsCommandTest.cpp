/*
 * Runs the settings command through the main window: the dialog is opened by its command, its
 * controls are clicked by number and OK closes it. The tests then look at what the change did to
 * the settings, the picture lists, the status panes, the drawn grid and the settings file written
 * at exit. Changes of the file type mask are followed by a loading run, so those tests call
 * FinishLoading before they read the panes or the grid.
 */
#include "tests/mainwnd/MainFrameFixture.h"

#include "app/SettingsFile.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/support/WindowDriver.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include <functional>

namespace {

// A failed ASSERT leaves just this function, not the test that called it, so a missing control is
// reported and the caller goes on.
void ClickControl(QWidget* dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(FindControl(dialog, id));
  ASSERT_NE(button, nullptr) << id;
  // Clicks near the left edge, where a check box or radio button has its indicator; the middle of
  // a wide control can lie beyond its label and miss. In a button narrower than 16 pixels the half
  // width keeps the point inside.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

class SettingsCommandTest : public MainFrameTest {
 protected:
  // Command 10018 with clicks on the settings dialog's controls, then OK.
  void ChangeSettings(const QList<int>& clicks, const std::function<void(QWidget*)>& more = {}) {
    // The driver has to exist before the command runs, since it handles the modal dialog while the
    // command is still being carried out. The extra step comes before OK, so what it changes is
    // accepted along with the clicks.
    ModalDialogDriver settings("EnvironmentDialog", {[&](QDialog& dialog) {
                                 for (int id : clicks) ClickControl(&dialog, id);
                                 if (more) more(&dialog);
                                 ClickControl(&dialog, 1);
                               }});
    Choose(cmd::kSettings);
    EXPECT_EQ(settings.windowsSeen, 1);
  }

  // Sorted, so that comparisons do not depend on the list's order.
  QStringList VisibleNames() {
    QStringList names;
    for (CThumbItem* item : Images().CurrentChain().Visible()) names << item->fileName;
    names.sort();
    return names;
  }
};

TEST_F(SettingsCommandTest, AnUnchangedFileTypeMaskStartsNoReload) {
  LoadWorkList({"a.jpg", "b.jpg"});
  // 2007 sets the quality option and leaves the file types as they are. The thumbnail still being
  // there shows that the list was not loaded again.
  ChangeSettings({2007});
  EXPECT_FALSE(frame_->IsLoading());
  EXPECT_EQ(app_->m_settings.qualityOption, 1);
  EXPECT_TRUE(Item("a.jpg")->thumbDC);
}

TEST_F(SettingsCommandTest, JpegOffHidesJpegsWithTheirSelectionAndFocus) {
  Images().AddWorkImage(Picture("a.jpg"), 0, 0, 0);
  const QString tiff = folder_ + "/b.tif";
  ASSERT_TRUE(fixtures::WriteTiff(tiff, {fixtures::QuadrantPicture(120, 80)}));
  Images().AddWorkImage(tiff, 0, 0, 0);
  frame_->EnterWorkListMode(true);
  FinishLoading();
  // The picture about to be hidden holds both focus and selection, so the focus has to move to the
  // one that stays.
  Item("a.jpg")->selected = Item("a.jpg")->focused = 1;
  Item("b.tif")->selected = 1;

  ChangeSettings({2017});
  EXPECT_EQ(app_->m_settings.showJpeg, 0);
  EXPECT_EQ(VisibleNames(), QStringList{"b.tif"});
  EXPECT_FALSE(Item("a.jpg")->selected);
  EXPECT_FALSE(Item("a.jpg")->focused);
  EXPECT_TRUE(Item("b.tif")->focused) << "the focus goes to the first selected item";
  FinishLoading();
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 1));
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 1));
}

TEST_F(SettingsCommandTest, AllTypesOffEmptiesTheListsAndShowsTheHint) {
  LoadWorkList({"a.jpg", "b.jpg"});
  // Four clicks, one for each of the types whose bits are tested in the mask below.
  ChangeSettings({2017, 2018, 2023, 2019});
  FinishLoading();
  EXPECT_EQ(FileTypeMask(app_->m_settings) & (kTypeJpeg | kTypeKdr | kTypeKd2 | kTypeTiff), 0u);
  EXPECT_EQ(Images().CountCurrent(), 0);
  EXPECT_EQ(frame_->PaneText(101), CountText(5061, 0));
  // The hint's icon, a green badge, is drawn beside its text.
  const QImage& buffer = *frame_->ThumbView()->BackBufferImage();
  // Searches the back buffer for one pixel of exactly the badge's colour; both loops stop at the
  // first hit.
  bool hintIcon = false;
  for (int y = 0; y < buffer.height() && !hintIcon; ++y)
    for (int x = 0; x < buffer.width() && !hintIcon; ++x) hintIcon = buffer.pixel(x, y) == qRgb(0x4C, 0xA6, 0x4C);
  EXPECT_TRUE(hintIcon);
}

TEST_F(SettingsCommandTest, CorrectionOnMarksTheNextAdditionToTheWorkList) {
  Choose(cmd::kFolderMode);
  // The picture is loaded in the folder list before the option changes, so the correction mark can
  // come from nothing but the later addition to the work list.
  frame_->OnFolderSelected({Picture("a.jpg")});
  FinishLoading();
  ChangeSettings({2007});
  Select({"a.jpg"});
  ClickTakerButton(cmd::kTakerAddToWorkList);
  ASSERT_EQ(WorkNames(), QStringList{"a.jpg"});
  // Masked, so that other edit bits would not matter.
  EXPECT_EQ(Images().WorkList().Head()->appliedEdits & kEditCorrected, kEditCorrected);
}

TEST_F(SettingsCommandTest, TheSettingsFileAtExitKeepsTheFixedFolderChosen) {
  const QString chosen = testenv::MakeTempDir("start");
  // 2003 picks the fixed folder as start rule, and 2004 opens the folder chooser on top of the
  // settings dialog. The inner driver is therefore created inside the outer one's step, before the
  // click that opens the second window.
  ChangeSettings({2003}, [&](QWidget* dialog) {
    ModalDialogDriver chooser("QFileDialog", {[&](QDialog& modal) {
                                static_cast<QFileDialog&>(modal).setDirectory(chosen);
                                QTest::mouseClick(modal.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open),
                                                  Qt::LeftButton);
                              }});
    ClickControl(dialog, 2004);
    EXPECT_EQ(chooser.windowsSeen, 1);
  });
  // Closing the window writes the file, so it can be read only after this.
  EXPECT_TRUE(frame_->close());
  AppSettings stored;
  ASSERT_TRUE(ReadSettingsFile(app_->m_strIniPath, &stored));
  EXPECT_EQ(stored.startRule, 1);
  EXPECT_EQ(stored.fixedFolder, chosen);
  EXPECT_TRUE(stored.lastTreePath.isEmpty());
  // Looks in the raw text because a key that is missing and a key with an empty value could read
  // back alike.
  EXPECT_TRUE(QString::fromUtf8(testenv::ReadTextFile(app_->m_strIniPath)).contains("EXPLORERPATH="));
}

}  // namespace
