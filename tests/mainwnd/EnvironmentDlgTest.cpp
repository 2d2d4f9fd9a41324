/*
 * Exercises the settings dialog against a settings record owned by the fixture. Opening copies the
 * record into the controls, OK writes the controls back, and leaving in another way writes
 * nothing. The dialog is shown without its own event loop, so a test can click, look at the
 * controls and read the record in turn. The folder chooser it opens is modal and is answered by a
 * driver, while message boxes go to a recording presenter. Resources and presenter must be in
 * place before the dialog is created and are withdrawn after it is destroyed.
 */
#include "app/AppSettings.h"
#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/ResString.h"
#include "mainwnd/EnvironmentDlg.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WorkFolderFixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test a record with known values, so that a changed field can be traced to a click.
class EnvironmentDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&presenter_);
    // Fills the whole record first; the lines below override some fields. The show flags for JPEG,
    // KDR and TIFF and spareType6 keep their default of 1, which the tests rely on.
    ResetSettings(&settings_);
    settings_.startRule = 1;
    settings_.fixedFolder = "/photos/fixed";
    settings_.lastFolder = "/photos/last";
    settings_.thumbnailSize = 2;
    settings_.sortOrder = 3;
    settings_.qualityOption = 0;
    settings_.rawConversion = 1;
    settings_.showKd2 = 0;
    settings_.spareType5 = 0;
  }
  void TearDown() override {
    // The dialog goes first, while the presenter and the resources it may use are still set.
    dialog_.reset();
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  // Replaces the dialog of an earlier call, so a test can reopen it to see what was saved. An
  // empty workDir serves the tests that do not touch temporary files.
  QDialog* Open(const QString& workDir = {}) {
    dialog_ = std::make_unique<CEnvironmentDlg>(settings_, workDir, nullptr);
    EXPECT_TRUE(dialog_->Create());
    QDialog* dialog = dialog_->Dialog();
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    return dialog;
  }

  QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(FindControl(dialog_->Dialog(), id)); }
  // The text field with the fixed folder.
  QLineEdit* FolderEdit() { return qobject_cast<QLineEdit*>(FindControl(dialog_->Dialog(), 2005)); }
  // Clicks near the left edge: a check box in a wide row takes clicks on its box and text only.
  void Click(int id) {
    QAbstractButton* button = Button(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
  }

  // Runs `answer` on the folder chooser that button 2004 opens.
  void Browse(const std::function<void(QFileDialog*)>& answer) {
    // The driver must exist before the click, because the click does not return until the chooser
    // has closed.
    ModalDialogDriver chooser("QFileDialog", {[&](QDialog& dialog) { answer(static_cast<QFileDialog*>(&dialog)); }});
    Click(2004);
    EXPECT_EQ(chooser.windowsSeen, 1);
  }

  // Goes to the folder in the chooser and clicks its accept button.
  static void Choose(QFileDialog* chooser, const QString& folder) {
    // With no entry picked, accepting the chooser in folder mode returns the folder it currently
    // shows.
    chooser->setDirectory(folder);
    // Accepts by the button, not by accept(), so the chooser's own checks run as they would for a
    // user.
    auto* buttons = chooser->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* accept = buttons->button(QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
  }

  AppSettings settings_;
  RecordingPresenter presenter_;
  std::unique_ptr<CEnvironmentDlg> dialog_;
};

TEST_F(EnvironmentDlgTest, OpeningShowsTheStartRuleAndTheChecksOfTheSettings) {
  // 7 is neither of the two values the dialog writes itself: a rule other than 0 shows as the
  // fixed folder.
  for (int mode : {0, 1, 7}) {
    settings_.startRule = mode;
    Open();
    const bool fixed = mode != 0;
    EXPECT_EQ(Button(2002)->isChecked(), !fixed) << mode;
    EXPECT_EQ(Button(2003)->isChecked(), fixed) << mode;
    EXPECT_EQ(Button(2004)->isEnabled(), fixed) << mode;
    EXPECT_EQ(FolderEdit()->isEnabled(), fixed) << mode;
    // Read-only even while enabled: the folder changes through the chooser, not by typing.
    EXPECT_TRUE(FolderEdit()->isReadOnly());
    EXPECT_EQ(FolderEdit()->text(), "/photos/fixed");
  }
  EXPECT_FALSE(Button(2007)->isChecked());
  EXPECT_TRUE(Button(2009)->isChecked());
  EXPECT_TRUE(Button(2017)->isChecked());
  EXPECT_TRUE(Button(2018)->isChecked());
  EXPECT_FALSE(Button(2023)->isChecked());
  EXPECT_TRUE(Button(2019)->isChecked());
  EXPECT_EQ(dialog_->Dialog()->windowTitle(), "Settings");
  EXPECT_FALSE(dialog_->Dialog()->windowIcon().isNull());
}

// Each box is taken through a full cycle: an odd stored value, checked and saved as 1, opened
// again, unchecked and saved as 0.
TEST_F(EnvironmentDlgTest, EveryCheckBoxSetsItsSettingToOneOrZeroOnOk) {
  struct Case {
    int control;
    // A pointer to the member lets one loop cover all six pairs of check box and setting.
    int32_t AppSettings::*setting;
  };
  for (const Case& box : {Case{2007, &AppSettings::qualityOption}, Case{2009, &AppSettings::rawConversion},
                          Case{2017, &AppSettings::showJpeg}, Case{2018, &AppSettings::showKdr},
                          Case{2023, &AppSettings::showKd2}, Case{2019, &AppSettings::showTiff}}) {
    // Starting from 5 shows that the box tests for exactly 1, and that OK stores a clean 1 instead
    // of keeping the old value.
    settings_.*box.setting = 5;  // no 1: unchecked
    Open();
    EXPECT_FALSE(Button(box.control)->isChecked()) << box.control;
    Click(box.control);
    Click(1);
    EXPECT_EQ(settings_.*box.setting, 1) << box.control;
    // Opened again so the second click starts from the saved 1; without that the box would not be
    // known to load it.
    Open();
    Click(box.control);
    Click(1);
    EXPECT_EQ(settings_.*box.setting, 0) << box.control;
  }
}

TEST_F(EnvironmentDlgTest, TheStartFolderPairIsExclusiveAndTheFolderFollowsIt) {
  Open();
  Click(2003);  // already checked: nothing changes
  EXPECT_TRUE(Button(2003)->isChecked());
  EXPECT_FALSE(Button(2002)->isChecked());
  EXPECT_TRUE(Button(2004)->isEnabled());

  Click(2002);
  EXPECT_TRUE(Button(2002)->isChecked());
  EXPECT_FALSE(Button(2003)->isChecked());
  EXPECT_FALSE(Button(2004)->isEnabled());
  EXPECT_FALSE(FolderEdit()->isEnabled());
  // A second click on the checked button must not clear it, which would leave neither of the pair
  // chosen.
  Click(2002);
  EXPECT_TRUE(Button(2002)->isChecked());
  EXPECT_FALSE(Button(2003)->isChecked());
  Click(1);
  EXPECT_EQ(settings_.startRule, 0);

  Open();
  Click(2003);
  EXPECT_TRUE(Button(2003)->isChecked());
  EXPECT_FALSE(Button(2002)->isChecked());
  EXPECT_TRUE(FolderEdit()->isEnabled());
  Click(1);
  // Only the rule comes back; the folder was kept all along, even while rule 0 was saved.
  EXPECT_EQ(settings_.startRule, 1);
  EXPECT_EQ(settings_.fixedFolder, "/photos/fixed") << "the fixed folder without browsing stays";
}

// Each clicked control flips its starting value: rule 1 to 0, quality 0 to 1, raw 1 to 0, JPEG 1
// to 0, KD2 0 to 1. KDR and TIFF are not clicked and stay 1, and fields without a control in the
// dialog keep what the record holds.
TEST_F(EnvironmentDlgTest, OkWritesTheDialogFieldsAndLeavesTheRestOfTheRecord) {
  Open();
  Click(2002);
  Click(2007);
  Click(2009);
  Click(2017);
  Click(2023);
  settings_.thumbnailSize = 2;  // what the record holds stays, whatever the dialog carried
  Click(1);
  EXPECT_FALSE(dialog_->Dialog()->isVisible());
  EXPECT_EQ(dialog_->Dialog()->result(), QDialog::Accepted);
  EXPECT_EQ(settings_.startRule, 0);
  EXPECT_EQ(settings_.qualityOption, 1);
  EXPECT_EQ(settings_.rawConversion, 0);
  EXPECT_EQ(settings_.showJpeg, 0);
  EXPECT_EQ(settings_.showKd2, 1);
  EXPECT_EQ(settings_.showKdr, 1);
  EXPECT_EQ(settings_.showTiff, 1);
  EXPECT_EQ(settings_.fixedFolder, "/photos/fixed");
  EXPECT_EQ(settings_.thumbnailSize, 2);
  EXPECT_EQ(settings_.spareType5, 0);
  EXPECT_EQ(settings_.spareType6, 1);
  EXPECT_EQ(settings_.sortOrder, 3);
  EXPECT_EQ(settings_.lastFolder, "/photos/last");
}

TEST_F(EnvironmentDlgTest, CancelEscapeAndClosingWriteNothing) {
  // A copy, since the dialog works on settings_ itself and would change the values compared with.
  const AppSettings before = settings_;
  // The three ways to leave without OK: the cancel button with ID 2, the Escape key and closing
  // the window.
  const std::vector<std::function<void(QDialog*)>> ways = {
      [&](QDialog*) { Click(2); },
      [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
      [](QDialog* dialog) { dialog->close(); },
  };
  for (size_t way = 0; way < ways.size(); ++way) {
    QDialog* dialog = Open();
    // Changes every option first, so that a way of leaving that saved after all would show in at
    // least one field.
    for (int id : {2002, 2007, 2009, 2017, 2018, 2023, 2019}) Click(id);
    ways[way](dialog);
    EXPECT_FALSE(dialog->isVisible()) << way;
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << way;
    EXPECT_EQ(settings_.startRule, before.startRule) << way;
    // One mask compares all the file type switches together.
    EXPECT_EQ(FileTypeMask(settings_), FileTypeMask(before)) << way;
    EXPECT_EQ(settings_.qualityOption, before.qualityOption) << way;
    EXPECT_EQ(settings_.rawConversion, before.rawConversion) << way;
  }
}

TEST_F(EnvironmentDlgTest, BrowseOpensAtDocumentsTitledWithTheProgramAndTakesTheChoice) {
  const QString documents = GetSpecialFolderPath(CSIDL_PERSONAL);
  ASSERT_FALSE(documents.isEmpty());
  // The Documents folder may not exist yet, and the chooser can open only in a folder that does.
  QDir().mkpath(documents);
  const QString chosen = testenv::MakeTempDir("chosen");
  Open();
  Browse([&](QFileDialog* chooser) {
    // Canonical paths, so that a symbolic link on the way does not make equal folders look
    // different.
    EXPECT_EQ(QDir(chooser->directory()).canonicalPath(), QDir(documents).canonicalPath());
    EXPECT_EQ(chooser->windowTitle(), LoadResString(kAppTitleStringId));
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    Choose(chooser, chosen);
  });
  EXPECT_EQ(FolderEdit()->text(), chosen);

  // The second browse starts with the chosen folder in the field, so a cancel that cleared or
  // reset the text would be seen.
  Browse([](QFileDialog* chooser) { QTest::keyClick(chooser, Qt::Key_Escape); });
  EXPECT_EQ(FolderEdit()->text(), chosen) << "a cancel keeps the text";
  Click(1);
  EXPECT_EQ(settings_.fixedFolder, chosen);
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(EnvironmentDlgTest, AFolderTheSettingsFileCannotKeepIsRefusedWithAMessage) {
  // Three kinds of path that are valid on disk but refused as a setting: a text of more than 300
  // characters, one with a line break and one ending in a blank. The long one grows by parts of 40
  // characters, as a single folder name of that length would exceed what file systems commonly
  // allow.
  QString deep = testenv::MakeTempDir("deep");
  while (deep.size() <= 300) deep += "/" + QString(40, 'd');
  QString lineBreak = testenv::MakeTempDir("break") + "/two\nlines";
  QString blanks = testenv::MakeTempDir("blank") + "/ends with a blank ";
  for (const QString& refused : {deep, lineBreak, blanks}) {
    // The folders really exist, so the refusal comes from the path's text and not from a missing
    // folder.
    ASSERT_TRUE(QDir().mkpath(refused));
    presenter_.texts.clear();
    Open();
    Browse([&](QFileDialog* chooser) { Choose(chooser, refused); });
    // The field keeps the earlier folder, so OK afterwards saves a value that can be kept.
    EXPECT_EQ(FolderEdit()->text(), "/photos/fixed");
    ASSERT_EQ(presenter_.texts.size(), 1);
    // Compares the first line of the message alone.
    EXPECT_TRUE(presenter_.texts[0].startsWith(LoadResString(5220).section('\n', 0, 0))) << presenter_.texts[0].toStdString();
    Click(1);
    EXPECT_EQ(settings_.fixedFolder, "/photos/fixed");
  }
}

TEST_F(EnvironmentDlgTest, DeletingTemporaryFilesAsksFirstAndKeepsSubFoldersAndLinkTargets) {
  WorkFolderFixture fixture;
  // Taken before anything is clicked, to compare with the folder after the answer No.
  const QStringList before = fixture.Entries();
  Open(fixture.work);
  auto* size = qobject_cast<QLabel*>(FindControl(dialog_->Dialog(), 2025));
  ASSERT_NE(size, nullptr);
  EXPECT_TRUE(size->text().startsWith("8 files")) << size->text().toStdString();

  // No comes first: the question must appear and the files must all still be there for the second
  // half.
  presenter_.answer = IDNO;
  Click(2024);
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_EQ(presenter_.texts[0], LoadResString(5185));
  EXPECT_EQ(fixture.Entries(), before);

  // The same button again with Yes; the files directly in the work folder go, the sub-folder and
  // its contents stay.
  presenter_.answer = IDYES;
  Click(2024);
  EXPECT_EQ(fixture.Entries(), QStringList({"sub", "sub/.kept", "sub/kept.jpg"}));
  // Deleting a link must remove the link itself and leave the file or folder it points to.
  EXPECT_EQ(testenv::ReadTextFile(fixture.outsideFile), "outside");
  // The file outside is still write-protected: a permission change made for the deletion must not
  // pass through the link to its target.
  EXPECT_EQ(QFileInfo(fixture.outsideFile).permissions() & QFile::WriteOwner, 0);
  EXPECT_TRUE(QFileInfo::exists(fixture.outsideFolder + "/inside.jpg"));
  // The size label is brought up to date at once, with the dialog still open.
  EXPECT_TRUE(size->text().startsWith("0 files")) << size->text().toStdString();
  EXPECT_TRUE(dialog_->Dialog()->isVisible());
}

}  // namespace
