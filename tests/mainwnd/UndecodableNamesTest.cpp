// Pictures whose names are no valid UTF-8, as old Latin-1 cards and shares carry them, used as
// a user uses them: found through the folder tree, previewed, printed, converted, handed to a
// program and dropped. Beside each such picture lies its look-alike, a file literally named as
// the first one is shown (U+FFFD for each undecodable byte), holding another picture: whatever
// reaches the look-alike instead reached the wrong file.
#include "app/SettingsFile.h"
#include "catalogue/ThumbView.h"
#include "launcher/Launcher.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/Explorer.h"
#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/shell/FolderEntries.h"
#include "printing/PrintConfigDlg.h"
#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/LaunchRecorder.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/WindowDriver.h"
#include "viewer/PictureTakerBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImageReader>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

using vprinter::kPx4400;

// E9 opens a three-byte sequence in UTF-8 and nothing follows it here, so the name cannot be
// decoded.
const QByteArray kCardName("card\xe9");                                  // "carté" in Latin-1
const QByteArray kBadName("bad\xff\xfe.jpg");                            // no UTF-8 at all
// EF BF BD is U+FFFD in UTF-8, written once for each of the bytes FF and FE. The name is valid and
// is a different directory entry from kBadName, though both read the same on screen.
const QByteArray kLookalikeName("bad\xef\xbf\xbd\xef\xbf\xbd.jpg");      // how the first is shown
const QString kShownName = QStringLiteral("bad\uFFFD\uFFFD.jpg");
// The 3:2 shape differs from the look-alike's 40 x 90, so the measured proportions tell which file
// was read.
const QSize kBadSize(120, 80);
constexpr qint64 kFileBytes = 8192;  // both files, so that their captions say the same

// Adds up the differences of the three channels, which leaves room for JPEG loss and scaling. Pure
// red against (240, 20, 20) gives 15 + 20 + 20 = 55 and is near, while against mid grey it gives
// 383.
bool ColoursNear(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 60;
}

// Whether the image shows every colour of the quadrant picture somewhere.
bool ShowsQuadrantPicture(const QImage& image) {
  // A set, so a colour found many times counts once and the result needs all four quadrants.
  QSet<int> seen;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      for (int quadrant = 0; quadrant < 4; ++quadrant)
        if (ColoursNear(image.pixel(x, y), fixtures::QuadrantColour(quadrant).rgb())) seen << quadrant;
  return seen.size() == 4;
}

// Runs the application object itself with its real main window. Tests reach the pictures through
// OpenCard or TakeBadIntoWorkList, or drop a file on the grid, and then check by bytes which file
// was used.
class UndecodableNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    // Message boxes are recorded instead of shown. The tests expect an empty list of texts as the
    // sign that nothing was reported to the user.
    SetMessageBoxPresenter(&presenter_);
    folder_ = testenv::MakeTempDir("undecodable-names");
    // The raw name is appended after the conversion to bytes, so it never passes through text.
    card_ = NativeName(qEnvironmentVariable("HOME") + "/Documents/") + kCardName;
    // Fails if the folder is still there from an earlier test, which is why TearDown removes it.
    ASSERT_EQ(::mkdir(card_.constData(), 0700), 0);
    WritePicture(kBadName, fixtures::QuadrantPicture(kBadSize.width(), kBadSize.height()));
    WritePicture(kLookalikeName, fixtures::SolidPicture(40, 90, QColor(128, 128, 128)));
    program_ = recorder_.InstallAs(folder_ + "/viewer");
    theApp.m_strIniPath = folder_ + "/Vardeno.ini";
    theApp.m_strWorkDir = folder_ + "/work";
    ASSERT_EQ(::mkdir(NativeName(theApp.m_strWorkDir).constData(), 0700), 0);
    theApp.m_strPrinterName = kPx4400;
    // The reset comes before the launcher entries, which it would otherwise overwrite. The two
    // lists run in parallel: entry 0 is the name and path of the recording program.
    ResetSettings(&theApp.m_settings);
    theApp.m_settings.launcherNames = QStringList{"viewer"};
    theApp.m_settings.launcherPaths = QStringList{program_};
    ASSERT_TRUE(theApp.CreateMainWindow());
    frame_ = theApp.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    FinishLoading();
  }
  void TearDown() override {
    // The application ends while the presenter and the resources are still in place, since its
    // window may use both. The card goes last, when nothing is showing it any more.
    theApp.ExitInstance();
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
    RemoveCard();
  }

  // The folder tree names paths as text: the card is removed through its bytes.
  void RemoveCard() {
    const QString card = NameFromNative(card_);
    // The entries go first because rmdir takes only an empty directory.
    for (const FolderEntry& entry : ListFolderEntries(card)) ::unlink(NativeName(entry.path).constData());
    ::rmdir(card_.constData());
  }

  // A JPEG under `name` in the card, padded to kFileBytes and dated like its neighbour.
  void WritePicture(const QByteArray& name, const QImage& picture) {
    // Written under a plain name first, because the fixture takes its path as text, and then
    // renamed to the raw bytes. The rename needs the temporary folder and HOME on the same file
    // system.
    const QString plain = folder_ + "/plain.jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(plain, picture));
    // Lengthens the file with zeros after the JPEG's end mark. The encoded picture must not exceed
    // kFileBytes, or this would cut it short.
    ASSERT_EQ(::truncate(NativeName(plain).constData(), kFileBytes), 0);  // a decoder reads to the end mark
    const QByteArray path = card_ + "/" + name;
    ASSERT_EQ(::rename(NativeName(plain).constData(), path.constData()), 0);
    const struct timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
  }

  void FinishLoading() { EXPECT_TRUE(QTest::qWaitFor([&] { return !frame_->IsLoading(); }, 20000)); }
  CThumbList& Images() { return theApp.Document()->m_images; }
  // Compares whole paths as bytes, since the displayed names of the two pictures are equal.
  // Returns null when the current list does not show the file.
  CThumbItem* Item(const QByteArray& name) {
    for (CThumbItem* item : Images().CurrentChain().Visible())
      if (NativeName(item->path) == card_ + "/" + name) return item;
    return nullptr;
  }

  // Folder mode from the menu, then a click on the card's folder in the tree.
  void OpenCard() {
    frame_->CommandAction(cmd::kFolderMode)->trigger();
    FinishLoading();
    CExplorer* tree = frame_->Explorer();
    QTreeWidgetItem* desktop = tree->topLevelItem(0);
    QTreeWidgetItem* card = nullptr;
    for (int i = 0; i < desktop->childCount() && !card; ++i) {
      QTreeWidgetItem* documents = desktop->child(i);
      // The Documents folder is recognised by the full path in its tooltip, and the card by its
      // displayed text, where E9 has become U+FFFD.
      if (documents->toolTip(0) != qEnvironmentVariable("HOME") + "/Documents") continue;
      documents->setExpanded(true);
      for (int j = 0; j < documents->childCount() && !card; ++j)
        if (documents->child(j)->text(0) == QStringLiteral("card\uFFFD")) card = documents->child(j);
    }
    ASSERT_NE(card, nullptr) << "the card's folder is in the tree, named readably";
    // An item's rectangle is useful for a click only while the item is in view, so the tree
    // scrolls first.
    tree->scrollToItem(card);
    const QRect rect = tree->visualItemRect(card);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 4, rect.center().y()));
    ASSERT_EQ(tree->currentItem(), card);
    FinishLoading();
  }

  // The card's odd picture alone in the work list, selected and focused: clicked in the grid and
  // taken over with the picture-taker's button.
  void TakeBadIntoWorkList() {
    OpenCard();
    CThumbItem* bad = Item(kBadName);
    ASSERT_NE(bad, nullptr);
    // The grid is clicked in the middle of the cell, as a user would select the picture.
    const RECT cell = bad->cellRect;
    QTest::mouseClick(frame_->ThumbView()->viewport(), Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    ASSERT_TRUE(bad->selected);
    CBitmapSwitch* add = frame_->LowerPane()->PictureBar()->Button(cmd::kTakerAddToWorkList);
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    FinishLoading();
    ASSERT_EQ(theApp.m_nViewMode, kWorkListMode);
    ASSERT_EQ(Images().CountCurrent(), 1);
    // Looked up again because the current list is now the work list, whose entry is not the one
    // clicked in the folder list.
    CThumbItem* item = Item(kBadName);
    ASSERT_NE(item, nullptr);
    // The flags are set directly and not by a click, so the command states have to be brought up
    // to date by hand. Otherwise the menu items could still be greyed.
    item->selected = item->focused = 1;
    frame_->UpdateCommandStates(false);
  }

  // The cell's pixels on screen from `captionTop` (relative to the cell) down.
  QImage CaptionPixels(const CThumbItem& item, int captionTop) {
    const QImage screen = frame_->ThumbView()->viewport()->grab().toImage();
    const RECT& cell = item.cellRect;
    // Turns the offset into a viewport row. With a cell from 200 to 380 and an offset of 150, the
    // copy covers rows 350 to 380.
    captionTop += cell.top;
    return screen.copy(QRect(cell.left, captionTop, cell.right - cell.left, cell.bottom - captionTop));
  }

  // The presenter and the recorder are members, so they outlive the main window, which TearDown
  // ends before they are destroyed.
  RecordingPresenter presenter_;
  LaunchRecorder recorder_;
  QString folder_, program_;
  QByteArray card_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(UndecodableNamesTest, TheTreeAndTheGridListThemReadablyAndEachIsMeasuredFromItsOwnFile) {
  // Besides: a FIFO and a link to nowhere under picture names, which no list can take.
  ASSERT_EQ(::mkfifo((card_ + "/pipe\xff.jpg").constData(), 0600), 0);
  // The link's target does not exist, so this name matches a picture's pattern but has no file
  // behind it.
  ASSERT_EQ(::symlink("/nonexistent/gone.jpg", (card_ + "/gone.jpg").constData()), 0);
  // Created before the folder is opened, so that it catches what the listing logs.
  const LogRecorder log;
  OpenCard();
  EXPECT_EQ(frame_->PaneText(101), FormatResText(LoadResString(5061), {"2"}));
  // The two left-out entries fall under two different texts, each with a count of 1.
  EXPECT_EQ(frame_->PaneText(104), FormatResText(LoadResString(5350), {"1"}) + "; " +
                                       FormatResText(LoadResString(5351), {"1"}));
  // The log names the two the pane counts.
  const QStringList leftOut = LogRecorder::Of("pictavo.mainwnd");
  EXPECT_EQ(leftOut.size(), 2) << LogRecorder::Messages().join('\n').toStdString();
  EXPECT_EQ(leftOut.filter(DisplayName(NameFromNative(card_ + "/pipe\xff.jpg"))).size(), 1);
  EXPECT_EQ(leftOut.filter(DisplayName(NameFromNative(card_ + "/gone.jpg"))).size(), 1);
  CThumbItem* bad = Item(kBadName);
  CThumbItem* lookalike = Item(kLookalikeName);
  ASSERT_NE(bad, nullptr);
  ASSERT_NE(lookalike, nullptr);
  for (CThumbItem* item : {bad, lookalike}) {
    EXPECT_TRUE(item->thumbDC);
    EXPECT_NE(item->decoderCode, 0);
  }
  // Each measured from its own picture: 3:2 and 4:9.
  EXPECT_NEAR(double(bad->imageRect.right) / bad->imageRect.bottom, 1.5, 0.01);
  // If the two files were mixed up, this ratio would be 1.5 instead of about 0.44.
  EXPECT_NEAR(double(lookalike->imageRect.right) / lookalike->imageRect.bottom, 40.0 / 90, 0.01);
  // The odd name is drawn as its look-alike's real name is: pixel for pixel the same caption.
  const int captionTop = std::max(bad->thumbRect.bottom, lookalike->thumbRect.bottom) + 4;
  // The two pictures differ in shape and end at different heights. The crop starts 4 pixels below
  // the lower of the two ends, so neither copy contains picture pixels and the captions can be
  // compared exactly.
  const QImage badCaption = CaptionPixels(*bad, captionTop), lookalikeCaption = CaptionPixels(*lookalike, captionTop);
  ASSERT_FALSE(badCaption.isNull());
  EXPECT_EQ(badCaption, lookalikeCaption);

  // The folder is what the settings keep, byte for byte, through the settings file.
  theApp.m_settings.startRule = 0;
  frame_->close();
  EXPECT_EQ(NativeName(theApp.m_settings.lastFolder), card_);
  // A fresh object, so the folder it holds can only have come from the file.
  AppSettings read;
  ASSERT_TRUE(ReadSettingsFile(theApp.m_strIniPath, &read));
  EXPECT_EQ(NativeName(read.lastFolder), card_);
}

TEST_F(UndecodableNamesTest, ThePreviewFromTheMenuShowsThePictureUnderItsReadableName) {
  TakeBadIntoWorkList();
  QString title;
  bool showsPicture = false;
  // Set up before the command is triggered, because the preview is modal and the driver has to act
  // while trigger is still running. The lambda leaves its findings in the variables above.
  ModalDialogDriver preview("PreviewWindow", {[&](QDialog& window) {
                              title = window.windowTitle();
                              // Polls, since the picture may be drawn some time after the window
                              // appears.
                              showsPicture = QTest::qWaitFor([&] { return ShowsQuadrantPicture(window.grab().toImage()); });
                              window.reject();
                            }});
  QAction* action = frame_->CommandAction(cmd::kPreview);
  ASSERT_TRUE(action && action->isEnabled());
  action->trigger();
  EXPECT_EQ(preview.windowsSeen, 1);
  EXPECT_EQ(title, kShownName);
  EXPECT_TRUE(showsPicture);
  EXPECT_TRUE(presenter_.texts.isEmpty()) << presenter_.texts.join('\n').toStdString();
}

TEST_F(UndecodableNamesTest, CtrlPPrintsThePictureOnThePrivatePrinter) {
  TakeBadIntoWorkList();
  // Remembers the files already in the printer's output, so that the new one can be told apart
  // below.
  const QStringList before = vprinter::OutputFiles(kPx4400);
  CPrintConfigDlg& dialog = theApp.m_printConfigDlg;
  ModalDialogDriver user("PrintConfigDialog", {[&](QDialog& window) {
                           auto* print = qobject_cast<QAbstractButton*>(dialog.Control(pcd::kPrintButton));
                           ASSERT_NE(print, nullptr);
                           QTest::mouseClick(print, Qt::LeftButton, {}, QPoint(8, print->height() / 2));
                           // Closes the dialog if printing has left it open, since the key press
                           // that opened it waits for its end.
                           if (window.isVisible()) QTest::keyClick(&window, Qt::Key_Escape);
                         }});
  frame_->activateWindow();
  // A shortcut is taken only in the active window, so the key is held back until the frame is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_->ThumbView(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(user.windowsSeen, 1);
  EXPECT_TRUE(presenter_.texts.isEmpty()) << presenter_.texts.join('\n').toStdString();
  // The job is finished after the dialog has gone, so the output is listed once the printer is
  // idle.
  ASSERT_TRUE(vprinter::WaitUntilIdle(kPx4400));
  QStringList printed = vprinter::OutputFiles(kPx4400);
  printed.erase(std::remove_if(printed.begin(), printed.end(), [&](const QString& f) { return before.contains(f); }),
                printed.end());
  ASSERT_EQ(printed.size(), 1);
  const QImage picture = vprinter::PrintedPart(vprinter::RenderPdf(printed.first(), 24));
  ASSERT_FALSE(picture.isNull());
  // Divides the longer side by the shorter, so a picture turned to fit the sheet still gives 1.5.
  EXPECT_NEAR(double(std::max(picture.width(), picture.height())) / std::min(picture.width(), picture.height()), 1.5,
              0.08);
  EXPECT_TRUE(ShowsQuadrantPicture(picture));
}

TEST_F(UndecodableNamesTest, ConvertWritesTheCopyUnderTheSameBytes) {
  TakeBadIntoWorkList();
  const QString target = folder_ + "/converted";
  bool accepted = false;
  ModalDialogDriver convert("ConvertDialog", {[&](QDialog& window) {
                              // Tells an OK that was taken from the reject below, which closes the
                              // dialog in either case.
                              QObject::connect(&window, &QDialog::accepted, [&] { accepted = true; });
                              auto* folder = qobject_cast<QLineEdit*>(FindControl(&window, 2303));
                              ASSERT_NE(folder, nullptr);
                              folder->setText(target);
                              auto* ok = qobject_cast<QAbstractButton*>(FindControl(&window, 1));
                              ASSERT_NE(ok, nullptr);
                              QTest::mouseClick(ok, Qt::LeftButton);
                              if (window.isVisible()) window.reject();
                            }});
  frame_->CommandAction(cmd::kConvert)->trigger();
  EXPECT_EQ(convert.windowsSeen, 1);
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(presenter_.texts.isEmpty()) << presenter_.texts.join('\n').toStdString();
  QFile copy;
  // The copy is opened by its exact bytes. A copy written under the readable look-alike name would
  // not be found here.
  ASSERT_TRUE(regular_file::OpenInto(copy, regular_file::Open(NativeName(target) + "/" + kBadName)));
  QImageReader reader(&copy);
  const QImage converted = reader.read();
  EXPECT_EQ(converted.size(), kBadSize);
  EXPECT_TRUE(ShowsQuadrantPicture(converted));
}

TEST_F(UndecodableNamesTest, TheLauncherHandsTheExactBytesToTheProgram) {
  TakeBadIntoWorkList();
  CLauncher* launcher = frame_->LowerPane()->Launcher();
  QCoreApplication::sendPostedEvents();
  // Settles the pending layout at once, so that the button has its final place before it is
  // clicked.
  launcher->layout()->activate();
  QTest::mouseClick(launcher->ButtonWidget(0), Qt::LeftButton);
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  // The argument list is compared as bytes: the program's path first, then the picture's path with
  // FF and FE unchanged.
  EXPECT_EQ(run->argv, (QList<QByteArray>{NativeName(program_), card_ + "/" + kBadName}));
  EXPECT_TRUE(presenter_.texts.isEmpty()) << presenter_.texts.join('\n').toStdString();
}

TEST_F(UndecodableNamesTest, ADroppedFileJoinsTheWorkListUnderItsOwnBytes) {
  frame_->EnterWorkListMode(true);
  FinishLoading();
  QMimeData data;
  // Encodes the raw bytes and leaves the slashes alone: the path ends in card%E9/bad%FF%FE.jpg.
  // Lines of a URI list end in CR LF.
  data.setData("text/uri-list", "file://" + (card_ + "/" + kBadName).toPercentEncoding("/") + "\r\n");
  const QPoint centre = frame_->ThumbView()->viewport()->rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_->ThumbView()->viewport(), &enter);
  // Qt offers a drop only to a widget that accepted the drag. Sending the events directly skips
  // that rule, so the test checks it here.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame_->ThumbView()->viewport(), &drop);
  FinishLoading();
  // One entry, and Item finds it by its bytes, so the look-alike was neither added nor taken in
  // its place.
  ASSERT_EQ(Images().CountCurrent(), 1);
  CThumbItem* item = Item(kBadName);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->thumbDC);
  EXPECT_NEAR(double(item->imageRect.right) / item->imageRect.bottom, 1.5, 0.01);
}

}  // namespace
