/*
 * Runs the convert dialog from its menu command and checks the files written, the messages shown
 * and the edits still pending on the items. A test fills the work list with WorkOn, then RunDialog
 * triggers the command and works the dialog's controls from inside its modal loop; Convert and
 * OkLeavesOpen are built on it. Message texts collect in presenter_, which tests clear before a
 * run whose messages they count. The last group repeats conversions on small or read-only file
 * systems.
 */
#include "tests/support/MainFrameFixture.h"

#include "mainwnd/CommandIds.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/shell/UserFolders.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/WindowDriver.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include <cstring>
#include <functional>

namespace {

// Gives null when the control with that id is not a Control.
template <typename Control>
Control* ControlOf(QDialog& dialog, int id) {
  return qobject_cast<Control*>(FindControl(&dialog, id));
}

// In the order of the combo box, so the position of a text is also the index Convert takes as its
// format.
QStringList FormatTexts(QDialog& dialog) {
  QStringList texts;
  auto* combo = ControlOf<QComboBox>(dialog, 2307);
  for (int index = 0; combo && index < combo->count(); ++index) texts << combo->itemText(index);
  return texts;
}

QStringList ListedNames(QDialog& dialog) {
  QStringList names;
  auto* list = ControlOf<QTableWidget>(dialog, 2300);
  for (int row = 0; list && row < list->rowCount(); ++row) names << list->item(row, 0)->text();
  return names;
}

// The controls that only matter for JPEG; 2308 is the slider.
QList<bool> QualityControlsEnabled(QDialog& dialog) {
  QList<bool> enabled;
  for (int id : {2306, 2308, 2309, 2310}) enabled << FindControl(&dialog, id)->isEnabled();
  return enabled;
}

// Sends a real press and release to the middle of the button, so a disabled button does not react
// as it would to a direct click() call from a handler.
void Click(QDialog& dialog, int id) { QTest::mouseClick(ControlOf<QAbstractButton>(dialog, id), Qt::LeftButton); }

void SetFolder(QDialog& dialog, const QString& text) { ControlOf<QLineEdit>(dialog, 2303)->setText(text); }

// The names in a folder, hidden ones too.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// ImageMagick's estimate of a JPEG's quality.
int JpegQuality(const QString& path) {
  // Needs the `identify` program on the path. If it cannot start or prints no number, the result
  // is 0, which matches no expected quality.
  QProcess identify;
  identify.start("identify", {"-format", "%Q", path});
  identify.waitForFinished(30000);
  return identify.readAllStandardOutput().trimmed().toInt();
}

}  // namespace

class ConvertDialogTest : public MainFrameTest {
 protected:
  // Writes a raw file into folder_ and returns its path. The orientation is the EXIF value: 1 is
  // upright as stored, 6 needs a clockwise quarter turn.
  QString Raw(const QString& name, int orientation = 1, int width = 64, int height = 48) {
    const QString path = folder_ + "/" + name;
    fixtures::RawOptions options;
    options.orientation = orientation;
    EXPECT_TRUE(fixtures::WriteRaw(path, fixtures::QuadrantPicture(width, height), options));
    return path;
  }

  // The work list holds exactly these images, all selected.
  void WorkOn(const QList<std::tuple<QString, int32_t, int32_t>>& images) {
    Images().WorkList().RemoveAll();
    for (const auto& [path, turns, edits] : images) Images().AddWorkImage(path, turns, edits, edits);
    frame_->EnterWorkListMode(true);
    // Commands can be greyed while images load, so loading has to end before everything is
    // selected.
    FinishLoading();
    Choose(cmd::kSelectAll);
  }

  // Opens the dialog from the menu and runs `action` on it; the dialog is rejected afterwards
  // unless the action closed it. Whether the dialog ended by its own OK.
  bool RunDialog(const ModalDialogDriver::Action& action) {
    bool accepted = false;
    // The driver must exist before the command is triggered, because the trigger returns only
    // after the dialog has closed.
    ModalDialogDriver driver("ConvertDialog", {[&](QDialog& dialog) {
      // Connected from inside the action, as the dialog does not exist earlier. A rejected dialog
      // never emits this signal, so the flag stays false.
      QObject::connect(&dialog, &QDialog::accepted, [&accepted] { accepted = true; });
      action(dialog);
      // Without this a dialog left open by the action would keep the trigger below from returning.
      if (dialog.isVisible()) dialog.reject();
    }});
    frame_->CommandAction(cmd::kConvert)->trigger();
    EXPECT_EQ(driver.windowsSeen, 1);
    return accepted;
  }

  // Clicks OK with `folderText` as the folder; whether the dialog is still open afterwards.
  bool OkLeavesOpen(const QString& folderText) {
    bool open = false;
    RunDialog([&](QDialog& dialog) {
      SetFolder(dialog, folderText);
      Click(dialog, 1);
      // Read here because RunDialog rejects a dialog that is still open, after which it would be
      // hidden in either case.
      open = dialog.isVisible();
    });
    return open;
  }

  // Converts the work list into `folderText`; the message boxes shown land in presenter_.
  bool Convert(const QString& folderText, int format = 0, int qualityPosition = 7) {
    // Format 0 is JPEG, 1 is TIFF and 2 is the developed TIFF. The last is in the list only when
    // every selected image is an unedited raw; otherwise index 2 would leave the combo box with no
    // choice.
    return RunDialog([&](QDialog& dialog) {
      SetFolder(dialog, folderText);
      ControlOf<QComboBox>(dialog, 2307)->setCurrentIndex(format);
      ControlOf<QSlider>(dialog, 2308)->setValue(qualityPosition);
      Click(dialog, 1);
    });
  }
};

TEST_F(ConvertDialogTest, TheDevelopedTiffIsOfferedOnlyWhenEverySelectedImageIsAnUneditedRaw) {
  const QString raw1 = Raw("r1.kd2"), raw2 = Raw("r2.kd2"), jpeg = Picture("j.jpg");
  const QStringList two = {LoadResString(5180), LoadResString(5181)};
  const QStringList three = two + QStringList{LoadResString(5182)};
  // One case mixes in a JPEG, one has only turned raws, and one has a raw with a correction. Only
  // the second offers the third format.
  struct Case {
    QList<std::tuple<QString, int32_t, int32_t>> images;
    QStringList formats;
  } cases[] = {
      {{{raw1, 0, 0}, {jpeg, 0, 0}}, two},
      {{{raw1, 1, 0}, {raw2, 3, 0}}, three},  // turns alone keep it
      {{{raw1, 0, kEditCorrected}, {raw2, 0, 0}}, two},
  };
  for (const Case& test : cases) {
    WorkOn(test.images);
    QStringList formats;
    RunDialog([&](QDialog& dialog) { formats = FormatTexts(dialog); });
    EXPECT_EQ(formats, test.formats);
  }
}

TEST_F(ConvertDialogTest, OpensWithTheSelectedNamesTheDocumentsFolderJpegAndPositionSeven) {
  // Added as b, a, c but expected as a, b: the dialog lists the names in order and leaves out what
  // is not selected.
  WorkOn({{Picture("b.jpg"), 0, 0}, {Picture("a.jpg"), 0, 0}, {Picture("c.jpg"), 0, 0}});
  // WorkOn has selected everything, so one item is deselected directly.
  Item("c.jpg")->selected = 0;
  RunDialog([&](QDialog& dialog) {
    EXPECT_EQ(ListedNames(dialog), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(ControlOf<QLineEdit>(dialog, 2303)->text(), SpecialFolderPath(CSIDL_PERSONAL));
    EXPECT_EQ(ControlOf<QComboBox>(dialog, 2307)->currentIndex(), 0);
    auto* slider = ControlOf<QSlider>(dialog, 2308);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 9);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_NE(slider->tickPosition(), QSlider::NoTicks);
  });
}

TEST_F(ConvertDialogTest, TiffDisablesTheQualityControlsAndJpegEnablesThemAgain) {
  WorkOn({{Picture("a.jpg"), 0, 0}});
  RunDialog([&](QDialog& dialog) {
    auto* combo = ControlOf<QComboBox>(dialog, 2307);
    EXPECT_EQ(QualityControlsEnabled(dialog), (QList<bool>{true, true, true, true}));
    combo->setFocus();
    // Uses the keyboard as a user would; one step down goes from JPEG at index 0 to TIFF at index
    // 1.
    QTest::keyClick(combo, Qt::Key_Down);
    // A failed ASSERT leaves only this lambda. RunDialog still rejects the dialog, so the test
    // does not hang.
    ASSERT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(QualityControlsEnabled(dialog), (QList<bool>{false, false, false, false}));
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(QualityControlsEnabled(dialog), (QList<bool>{true, true, true, true}));
  });
}

TEST_F(ConvertDialogTest, BrowseWritesAPickedFolderBackAndACancelledChoiceChangesNothing) {
  WorkOn({{Picture("a.jpg"), 0, 0}});
  const QString picked = testenv::MakeTempDir("picked");
  QString titleSeen;
  // Answers the two folder choosers in turn: the first picks a folder, the second is cancelled. It
  // is set up before the convert dialog opens because both choosers appear while that dialog is
  // running.
  ModalDialogDriver chooser("QFileDialog", {[&](QDialog& dialog) {
                                              titleSeen = dialog.windowTitle();
                                              auto& files = static_cast<QFileDialog&>(dialog);
                                              files.setDirectory(picked);
                                              // Called through QDialog, where accept() is public;
                                              // QFileDialog declares its override protected.
                                              dialog.accept();
                                            },
                                            [](QDialog& dialog) { dialog.reject(); }});
  QStringList texts;
  RunDialog([&](QDialog& dialog) {
    Click(dialog, 2304);
    texts << ControlOf<QLineEdit>(dialog, 2303)->text();
    Click(dialog, 2304);
    texts << ControlOf<QLineEdit>(dialog, 2303)->text();
  });
  EXPECT_EQ(chooser.windowsSeen, 2);
  EXPECT_EQ(titleSeen, LoadResString(5188));
  // The second text repeats the first, so cancelling kept the folder picked before and did not
  // restore the initial one.
  EXPECT_EQ(texts, (QStringList{picked, picked}));
}

TEST_F(ConvertDialogTest, ConvertsJpegAndRawIntoAFolderItCreatesAndCloses) {
  // The JPEG carries one quarter turn, so 120 by 80 has to come out as 80 by 120. Neither "out"
  // nor "nested" is made beforehand.
  WorkOn({{Picture("a.jpg", 120, 80), 1, kEditTurned}, {Raw("r.kd2"), 0, 0}});
  const QString target = folder_ + "/out/nested";
  EXPECT_TRUE(Convert(target));
  EXPECT_TRUE(presenter_.texts.isEmpty()) << presenter_.texts.join("\n").toStdString();
  EXPECT_EQ(Entries(target), (QStringList{"a.jpg", "r.jpg"}));
  const QImage turned(target + "/a.jpg");
  EXPECT_EQ(turned.size(), QSize(80, 120));
  EXPECT_EQ(JpegQuality(target + "/a.jpg"), 78);  // position 7: factor 58
  EXPECT_EQ(JpegQuality(target + "/r.jpg"), 78);
  // Once converted, an image has no edits pending, yet it keeps its turn in the list.
  EXPECT_EQ(Item("a.jpg")->pendingEdits, 0);
  EXPECT_EQ(Item("a.jpg")->quarterTurns, 1);
}

TEST_F(ConvertDialogTest, APortraitRawInTheDevelopedTiffComesOutUprightAtSixteenBits) {
  // Stored landscape, orientation 6: the camera was held upright.
  WorkOn({{Raw("p.kd2", 6, 64, 48), 0, 0}});
  const QString target = folder_ + "/deep";
  // Format 2 is available because the only selected image is a raw without edits.
  EXPECT_TRUE(Convert(target, 2));
  const QImage developed(target + "/p.tiff");
  ASSERT_FALSE(developed.isNull());
  // The stored 64 by 48 swaps its sides when turned upright.
  EXPECT_EQ(developed.size(), QSize(48, 64));
  EXPECT_EQ(developed.depth(), 64);  // 16 bits per sample
  // Turned clockwise: the stored bottom-left corner is now top-left.
  const QColor topLeft = developed.pixelColor(4, 4);
  // Bounds instead of an exact colour, since the values pass through raw development. The pixel
  // lies well inside its quadrant, which is 24 by 32 after the turn.
  EXPECT_GT(topLeft.blue(), 150);
  EXPECT_LT(topLeft.red(), 100);
}

TEST_F(ConvertDialogTest, AnUnusableFolderShowsMessage20AndWritesNothing) {
  WorkOn({{Picture("a.jpg"), 0, 0}});
  const QString blocker = folder_ + "/blocker";
  testenv::WriteTextFile(blocker, "a file where the folder should be");
  // An empty text, a path that is a file, and a path below that file: none can be used or created
  // as a folder, and all three give the same message.
  for (const QString& text : {QString(), blocker, blocker + "/below"}) {
    presenter_.texts.clear();
    EXPECT_TRUE(OkLeavesOpen(text)) << text.toStdString();
    EXPECT_EQ(presenter_.texts, QStringList{LoadResString(5186)}) << text.toStdString();
  }
  // The file standing in the way must not be replaced or emptied.
  EXPECT_EQ(testenv::ReadTextFile(blocker), "a file where the folder should be");
}

TEST_F(ConvertDialogTest, HomeRelativeFoldersStartAtTheHomeFolder) {
  WorkOn({{Picture("a.jpg"), 0, 0}});
  // A leading "~/" and a plain relative path both start at the home folder, so the current
  // directory of the process plays no part.
  EXPECT_TRUE(Convert("~/converted/tilde"));
  EXPECT_TRUE(Convert("converted/relative"));
  EXPECT_EQ(Entries(QDir::homePath() + "/converted/tilde"), QStringList{"a.jpg"});
  EXPECT_EQ(Entries(QDir::homePath() + "/converted/relative"), QStringList{"a.jpg"});
}

TEST_F(ConvertDialogTest, AFailingImageIsNamedWithItsReasonAndLeavesNothingWhileEarlierOnesStay) {
  const QString broken = folder_ + "/b.jpg";
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"deleted", [&] { QFile::remove(broken); }},
      {"broken", [&] { testenv::WriteTextFile(broken, "no picture at all"); }},
  };
  for (const Case& test : cases) {
    WorkOn({{Picture("a.jpg"), 1, kEditTurned}, {Picture("b.jpg"), 1, kEditTurned}, {Picture("c.jpg"), 0, 0}});
    // Spoiled only after loading, so the image is already in the list and the failure arises
    // during the conversion.
    test.spoil();
    presenter_.texts.clear();
    const QString target = testenv::MakeTempDir("failing");
    EXPECT_TRUE(OkLeavesOpen(target)) << test.what;
    ASSERT_EQ(presenter_.texts.size(), 1) << test.what;
    const QString message = presenter_.texts[0];
    EXPECT_TRUE(message.contains("b.jpg")) << message.toStdString();
    EXPECT_FALSE(message.contains("()")) << message.toStdString();  // a reason is given
    // The run stops at the first failure: a.jpg is finished, b.jpg leaves nothing and c.jpg,
    // though intact, is not converted.
    EXPECT_EQ(Entries(target), QStringList{"a.jpg"}) << test.what;
    EXPECT_EQ(Item("a.jpg")->pendingEdits, 0);
    // An image that could not be written keeps its edits pending, so they are not lost.
    EXPECT_EQ(Item("b.jpg")->pendingEdits, kEditTurned);
    // Temporary files must not remain beside the sources either.
    for (const QString& name : Entries(folder_))
      EXPECT_FALSE(name.startsWith("TMP_") || name.endsWith(".part")) << name.toStdString();
  }
}

TEST_F(ConvertDialogTest, CancelStopsTheRunLeavesNoPartOfTheCurrentImageAndKeepsTheDialogOpen) {
  QList<std::tuple<QString, int32_t, int32_t>> images;
  // Four large pictures, each with a turn to apply, keep the run going long enough for the cancel
  // click to arrive before the last one is done.
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    images.append({Picture(name, 1600, 1200), 1, kEditTurned});
  WorkOn(images);
  const QString target = folder_ + "/cancelled";
  QString progressText;
  ModalDialogDriver progress("QProgressDialog", {[&](QDialog& dialog) {
                               auto& window = static_cast<QProgressDialog&>(dialog);
                               // Waits until the run has named its first image; a click before
                               // that would leave no text to compare.
                               EXPECT_TRUE(QTest::qWaitFor([&] { return !window.labelText().isEmpty(); }, 5000));
                               progressText = window.labelText();
                               // A QProgressDialog has one push button by default, the cancel
                               // button.
                               QTest::mouseClick(window.findChild<QPushButton*>(), Qt::LeftButton);
                             }});
  bool openAfterwards = false;
  const bool accepted = RunDialog([&](QDialog& dialog) {
    SetFolder(dialog, target);
    Click(dialog, 1);
    openAfterwards = dialog.isVisible();
  });
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(openAfterwards);
  EXPECT_TRUE(presenter_.texts.isEmpty());
  // The text names the image, its position and the total, here 1 of 4.
  EXPECT_EQ(progressText, FormatResText(LoadResString(5184), {"a.jpg", "1", "4"}));
  // Whatever was finished stays, whole; nothing half-written is left.
  const QStringList written = Entries(target);
  // How many images finish before the click depends on timing, so the checks follow what was
  // really written instead of a fixed number.
  EXPECT_LT(written.size(), 4);
  for (const QString& name : written) {
    EXPECT_FALSE(QImage(target + "/" + name).isNull()) << name.toStdString();
    EXPECT_EQ(Item(name)->pendingEdits, 0);
  }
  // The other half of the rule: images without a written file still have their turn pending.
  for (CThumbItem* item : Images().WorkList().Visible()) {
    if (!written.contains(item->fileName)) {
      EXPECT_EQ(item->pendingEdits, kEditTurned) << item->fileName.toStdString();
    }
  }
}

// Full and read-only file systems, mounted by the test itself in a private namespace.
class ConvertDialogOnMountsTest : public ConvertDialogTest {
 protected:
  void SetUp() override {
    // Skipping returns from here at once, before the base class sets anything up, on systems that
    // do not allow private mounts.
    if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
    ConvertDialogTest::SetUp();
  }

  // A tmpfs of `kilobytes`, read-only when asked; its folder.
  QString Mount(const QString& name, int kilobytes, bool readOnly) {
    const QString point = testenv::MakeTempDir(name);
    // The mount helper returns an error text, which is empty on success.
    EXPECT_EQ(privatemounts::MountTmpfs(point, kilobytes, readOnly), "");
    return point;
  }
};

// A read-only mount stops even the superuser, who runs these tests in CI.
TEST_F(ConvertDialogOnMountsTest, AReadOnlyFolderSaysSoWithTheSystemsReasonAndOneThatCannotBeMadeShowsMessage20) {
  WorkOn({{Picture("a.jpg"), 0, 0}});
  const QString readOnly = Mount("readonly", 64, true);
  // An existing read-only folder is reported with the system's EROFS text, while a new folder
  // below it fails at creation and gives the general message.
  const struct {
    QString folder, message;
  } cases[] = {{readOnly, FormatResText(LoadResString(5235), {readOnly, QString::fromLocal8Bit(strerror(EROFS))})},
               {readOnly + "/new", LoadResString(5186)}};
  for (const auto& c : cases) {
    presenter_.texts.clear();
    EXPECT_TRUE(OkLeavesOpen(c.folder));
    EXPECT_EQ(presenter_.texts, QStringList{c.message}) << c.folder.toStdString();
  }
  EXPECT_TRUE(Entries(readOnly).isEmpty());
}

TEST_F(ConvertDialogOnMountsTest, AFullDiskNamesTheImageAndLeavesNoPartOfIt) {
  // The first picture fits, the second does not; the same on a full work folder.
  for (const bool fullWorkFolder : {false, true}) {
    const QString small = Mount(fullWorkFolder ? "fullwork" : "fulltarget", 200, false);
    // In the first pass the small mount is the target; in the second it is the work folder and the
    // target has room, so running out of space is met in both places.
    const QString target = fullWorkFolder ? testenv::MakeTempDir("roomy") : small;
    app_->m_strWorkDir = fullWorkFolder ? small : folder_;
    const QString bigSource = folder_ + "/big.jpg";
    fixtures::PictureOptions noisy;
    noisy.jpegQuality = 100;
    QImage picture(900, 700, QImage::Format_RGB32);
    // The pattern changes sharply from pixel to pixel and hardly compresses. At quality 100 its
    // 900 by 700 pixels need far more than the 200 kilobytes of the mount, while the 32 by 24
    // picture fits easily.
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb((x * 37) ^ y, (y * 53) ^ x, (x * y) & 255));
    ASSERT_TRUE(fixtures::WriteJpeg(bigSource, picture, noisy));
    WorkOn({{Picture("a.jpg", 32, 24), 0, 0}, {bigSource, 1, kEditTurned}});
    presenter_.texts.clear();
    // Taken before the run, to show afterwards that the failure left the source's content and time
    // alone.
    const QDateTime sourceTime = QFileInfo(bigSource).lastModified();
    const QByteArray sourceBytes = testenv::ReadTextFile(bigSource);
    EXPECT_TRUE(OkLeavesOpen(target));
    ASSERT_EQ(presenter_.texts.size(), 1);
    EXPECT_TRUE(presenter_.texts[0].contains("big.jpg")) << presenter_.texts[0].toStdString();
    EXPECT_EQ(Entries(target), QStringList{"a.jpg"});
    // The work folder must be emptied again too, including whatever was written before the space
    // ran out.
    if (fullWorkFolder) {
      EXPECT_TRUE(Entries(small).isEmpty());
    }
    EXPECT_EQ(testenv::ReadTextFile(bigSource), sourceBytes);
    EXPECT_EQ(QFileInfo(bigSource).lastModified(), sourceTime);
  }
}

TEST_F(ConvertDialogOnMountsTest, ASourceOnAReadOnlyMountIsConvertedAndStaysAsItWas) {
  // Mounted writable at first, because the source has to be created there before the mount is made
  // read-only.
  const QString mounted = Mount("sources", 1024, false);
  const QString source = mounted + "/ro.jpg";
  fixtures::PictureOptions options;
  options.orientation = 6;
  ASSERT_TRUE(fixtures::WriteJpeg(source, fixtures::QuadrantPicture(64, 48), options));
  // The file loses its write permission as well, so neither the file nor its folder can be written
  // during the run.
  ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_EQ(privatemounts::RemountReadOnly(mounted), "");
  const QByteArray bytes = testenv::ReadTextFile(source);
  const QDateTime written = QFileInfo(source).lastModified();
  WorkOn({{source, 1, kEditTurned}});
  const QString target = folder_ + "/from-readonly";
  // Success shows that the conversion needs no write access beside the source, even with a turn to
  // apply.
  EXPECT_TRUE(Convert(target));
  EXPECT_EQ(Entries(target), QStringList{"ro.jpg"});
  EXPECT_EQ(testenv::ReadTextFile(source), bytes);
  EXPECT_EQ(QFileInfo(source).lastModified(), written);
}
