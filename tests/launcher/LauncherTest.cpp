/*
 * Follows a launcher button, a menu command or a drop to the program it starts, and checks what a
 * failed start leaves behind. The entries are copies of a recording program; the main window
 * starts with them, pictures are loaded and selected, and a start is then read back from recorder_
 * as one record with its arguments. Entry n has button n and command 14000 + n, so removing an
 * entry shifts the commands of those behind it. Failures and refusals show as texts in presenter_,
 * and a start that must not happen as no pending run.
 */
#include "tests/launcher/LauncherFixture.h"

#include "app/SettingsFile.h"
#include "catalogue/GridDragToken.h"
#include "launcher/LaunchRebar.h"
#include "platform/process/ChildReaper.h"
#include "tests/support/WindowDriver.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PictureTakerBar.h"

#include <QImageReader>
#include <QMenu>
#include <QToolButton>

namespace {

// Names a command line built as one string would split, quote or expand.
const QStringList kHostileNames = {"a b.jpg",  "it's.jpg",  "say \"hi\".jpg", "$(touch pwned).jpg",
                                   "`id`.jpg", "-rf.jpg",   "%s %1.jpg",      "\u00fcn\u00ef.jpg"};

// What a drag out of the grid carries: the pictures as files and the grid's own format.
QMimeData* GridDrag(const QStringList& paths) {
  // The caller owns the result. The tests hold it in a unique_ptr that outlives the events, which
  // only point to it.
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  // Without this mark the launcher would take the files as new entries; with it, a drop on a
  // button opens them with that button's program.
  MarkAsGridDrag(*data);
  return data;
}

TEST_F(LauncherTest, EachSelectedPictureReachesTheProgramAsOneUnchangedArgumentByClickCommandAndDrop) {
  const QString viewer = Program("tools/viewer");
  const QString editor = Program("tools/editor");
  Start({"Viewer", "Editor"}, {viewer, editor});
  const QStringList paths = LoadSelected(kHostileNames);

  QTest::mouseClick(launcher_->ButtonWidget(0), Qt::LeftButton);
  std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  // Nine arguments in the order of the list: the program and the eight pictures, each compared
  // byte for byte.
  EXPECT_EQ(run->argv, Argv(viewer, paths));
  // Just standard input, output and error are open in the child; a descriptor inherited from the
  // main program would show up here as a further number.
  EXPECT_EQ(run->descriptors, (QList<int>{0, 1, 2}));
  // A session id equal to the process id means that the child leads a session of its own, apart
  // from that of the main program.
  EXPECT_EQ(run->session, run->pid);
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(run->pid); }));

  frame_->CommandAction(14001)->trigger();  // Tools > Open with > Editor
  run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, Argv(editor, paths));

  std::unique_ptr<QMimeData> token(GridDrag(paths));
  EXPECT_TRUE(DragAndDrop(token.get(), ButtonCentre(1)));
  run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, Argv(editor, paths));

  // Had a shell seen the names, "$(touch pwned).jpg" would have left this file in the folder it
  // ran in, so both likely folders are looked at.
  EXPECT_FALSE(QFile::exists(folder_ + "/pictures/pwned"));
  EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/pwned"));
  EXPECT_TRUE(presenter_.texts.isEmpty());
  EXPECT_EQ(launcher_->Entries().Count(), 2);  // the buttons came back after the clicks
  // The children end in their own time, so the count is polled until it reaches zero and not read
  // just once.
  EXPECT_TRUE(WaitUntil([&] { return ChildReaper::Instance().WatchedCount() == 0; }));
}

TEST_F(LauncherTest, WithoutSelectionTheProgramStartsAloneAndAVanishedPictureIsLeftOut) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  const QStringList paths = LoadSelected({"one.jpg", "two.jpg", "three.jpg"});
  // Deleted after loading, so the picture is still a selected item of the list while its file no
  // longer exists.
  QFile::remove(paths[1]);
  frame_->CommandAction(14000)->trigger();  // Tools > Open with > Viewer
  std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, Argv(viewer, {paths[0], paths[2]}));

  frame_->CommandAction(10020)->trigger();  // Edit > Select None
  EXPECT_EQ(frame_->PaneText(102), CountText(5062, 0));
  frame_->CommandAction(14000)->trigger();
  run = recorder_.NextRun();
  ASSERT_TRUE(run);
  // An empty selection is no reason to refuse: the program starts with its own name as the sole
  // argument.
  EXPECT_EQ(run->argv, Argv(viewer, {}));
}

TEST_F(LauncherTest, AnEditedPictureGoesAsItsCopyInTheWorkFolder) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  const QStringList paths = LoadSelected({"plain.jpg", "turned.jpg"});
  for (CThumbItem* item : Images().CurrentChain().Visible()) item->selected = item->fileName == "turned.jpg";
  // The selection was written straight into the items, so the command states must be refreshed
  // before the trigger: an action that has been disabled ignores it.
  frame_->UpdateCommandStates(false);
  frame_->CommandAction(10004)->trigger();  // Image > Rotate Right
  EXPECT_EQ(Item("turned.jpg")->quarterTurns, 1);
  for (CThumbItem* item : Images().CurrentChain().Visible()) item->selected = 1;
  frame_->CommandAction(14000)->trigger();
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  // The program, the untouched picture under its own path and the copy of the turned one. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(run->argv.size(), 3);
  EXPECT_EQ(run->argv[1], QFile::encodeName(paths[0]));
  const QString copy = QFile::decodeName(run->argv[2]);
  EXPECT_EQ(QFileInfo(copy).absolutePath(), app_->m_strWorkDir);
  EXPECT_TRUE(QFileInfo(copy).isFile());
  // The program shows the picture as the grid does: turned, 80 × 120 where the file is 120 × 80.
  EXPECT_EQ(QImageReader(copy).size(), QSize(80, 120));
}

TEST_F(LauncherTest, AProgramThatIsGoneIsReportedAndLeavesArraysButtonsCascadesAndTheSettingsFile) {
  const QString gone = Program("tools/gone");
  const QString viewer = Program("tools/viewer");
  Start({"Gone", "Viewer"}, {gone, viewer});
  LoadSelected({"one.jpg"});
  EXPECT_EQ(CascadeCommands(MenuCascade()), (QList<int>{14000, 14001}));
  // Removed only now, so that the entry and its button exist when the button is clicked; an entry
  // whose file is missing at start-up is dropped before that.
  QFile::remove(gone);

  QTest::mouseClick(launcher_->ButtonWidget(0), Qt::LeftButton);
  ASSERT_EQ(presenter_.texts.size(), 1);
  // The message names the path together with the system's own text for a file that does not exist.
  EXPECT_EQ(presenter_.texts[0], FormatResText(LoadResString(5044), {gone, QString::fromLocal8Bit(strerror(ENOENT))}));
  EXPECT_EQ(app_->m_settings.launcherPaths, QStringList{viewer});
  EXPECT_EQ(app_->m_settings.launcherNames, QStringList{"Viewer"});
  // The settings lists have changed by the time the click returns, but the buttons are rebuilt
  // through posted events, so they are waited for.
  EXPECT_TRUE(WaitUntil([&] { return launcher_->actions().size() == 1; }));
  EXPECT_EQ(launcher_->actions()[0]->text(), "Viewer");
  // "Viewer" was entry 1 with command 14001; with "Gone" removed it is entry 0 and answers to
  // 14000.
  EXPECT_EQ(CascadeCommands(MenuCascade()), QList<int>{14000});
  QMenu gridCascade;
  EXPECT_TRUE(launcher_->FillCascade(gridCascade));
  EXPECT_EQ(CascadeCommands(gridCascade.menuAction()), QList<int>{14000});

  // The application object goes first, so the file read next is what remains on disk after the
  // program has ended.
  app_.reset();
  AppSettings stored;
  ASSERT_TRUE(ReadSettingsFile(folder_ + "/Vardeno.ini", &stored));
  EXPECT_EQ(stored.launcherPaths, QStringList{viewer});
}

// E2BIG tells of the arguments and environment, not of the program file, so unlike a missing
// program it does not cost the entry its place.
TEST_F(LauncherTest, AStartThatFailsForWantOfRoomIsReportedButKeepsTheEntry) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  LoadSelected({"one.jpg"});
  // An environment string longer than the kernel takes for one makes the start fail with E2BIG.
  qputenv("PICTAVO_OVERSIZED", QByteArray(200 * 1024, 'x'));
  frame_->CommandAction(14000)->trigger();
  // The variable belongs to the whole test process; left set, it would make later starts fail as
  // well.
  qunsetenv("PICTAVO_OVERSIZED");
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_TRUE(presenter_.texts[0].contains(QString::fromLocal8Bit(strerror(E2BIG))));
  EXPECT_EQ(app_->m_settings.launcherPaths, QStringList{viewer});
  // Buttons are rebuilt through posted events. Without this pause a wrongly removed entry could
  // still show its old button when the count is read.
  QTest::qWait(50);
  EXPECT_EQ(launcher_->actions().size(), 1);
}

TEST_F(LauncherTest, DraggedThumbnailsLightTheButtonUnderThePointerAndOnlyAButtonTakesTheDrop) {
  const QString viewer = Program("tools/viewer");
  const QString editor = Program("tools/editor");
  Start({"Viewer", "Editor"}, {viewer, editor});
  const QStringList paths = LoadSelected({"one.jpg"});

  std::unique_ptr<QMimeData> token(GridDrag(paths));
  bool copyAccepted = false;
  int hot = -1;
  const QPoint space(launcher_->width() - 2, launcher_->height() / 2);
  // Guards the premise: a negative index means that no button lies under the point. With a button
  // there, the refusal checked next would prove nothing.
  ASSERT_LT(launcher_->ButtonAt(space), 0);
  EXPECT_FALSE(DragAndDrop(token.get(), space, &copyAccepted, &hot));
  EXPECT_FALSE(copyAccepted);
  EXPECT_EQ(hot, -1);
  EXPECT_EQ(app_->m_settings.launcherNames, (QStringList{"Viewer", "Editor"}));  // its files are no entries

  // Text from another program, even the grid's old token, is no drag of thumbnails.
  std::unique_ptr<QMimeData> foreign(new QMimeData);
  foreign->setText("TEST");
  EXPECT_FALSE(DragAndDrop(foreign.get(), ButtonCentre(0), &copyAccepted, &hot));
  EXPECT_FALSE(copyAccepted);
  // A start is recorded by another process, so a wrong one gets time to appear before the count of
  // pending runs can mean anything.
  QTest::qWait(200);
  EXPECT_EQ(recorder_.PendingRuns(), 0);

  // Sent one by one because DragAndDrop ends in a drop, while here the pointer leaves again and
  // the highlight has to go out with it.
  QDragEnterEvent enter(ButtonCentre(1), Qt::CopyAction, token.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(launcher_, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(launcher_->HotButton(), 1);
  EXPECT_TRUE(launcher_->ButtonWidget(1)->underMouse());
  QDragLeaveEvent leave;
  QApplication::sendEvent(launcher_, &leave);
  EXPECT_EQ(launcher_->HotButton(), -1);
  EXPECT_FALSE(launcher_->ButtonWidget(1)->underMouse());

  EXPECT_TRUE(DragAndDrop(token.get(), ButtonCentre(1), &copyAccepted, &hot));
  EXPECT_TRUE(copyAccepted);
  EXPECT_EQ(hot, 1);
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv.value(0), QFile::encodeName(editor));
}

TEST_F(LauncherTest, CascadesListTheEntriesWhileTheLauncherOffersAny) {
  const QString viewer = Program("tools/viewer");
  Start({}, {});
  EXPECT_FALSE(MenuCascade()->isEnabled());
  // Command 10030 belongs to the poster application, which is not declared here, so it is off
  // along with the empty cascade.
  EXPECT_FALSE(frame_->IsCommandEnabled(10030));
  EXPECT_EQ(launcher_->actions().size(), 0);  // no entry, no button

  std::unique_ptr<QMimeData> files(new QMimeData);
  files->setUrls({QUrl::fromLocalFile(viewer)});
  // Files without the grid's mark are taken as entries at a point where there is no button, even
  // on an empty bar.
  EXPECT_TRUE(DragAndDrop(files.get(), QPoint(5, 5)));
  EXPECT_EQ(app_->m_settings.launcherNames, QStringList{"viewer"});
  EXPECT_EQ(CascadeCommands(MenuCascade()), QList<int>{14000});
  EXPECT_TRUE(MenuCascade()->isEnabled());
  EXPECT_EQ(MenuCascade()->text(), LoadResString(5175));
  EXPECT_EQ(launcher_->actions().size(), 1);
  EXPECT_EQ(launcher_->actions()[0]->toolTip(), "viewer\n" + viewer);
}

// A button starts its program without a terminal, every selected picture in one start: entries
// asking otherwise are refused where they are dropped, each with its message.
TEST_F(LauncherTest, DroppedEntriesThatNeedATerminalOrOneFilePerStartAreRefusedWithTheirMessages) {
  const QString editor = Program("tools/editor");
  Start({}, {});
  // Writes a desktop entry whose Exec line names the editor without any field code, so only the
  // lines passed in can lead to a refusal.
  const auto entry = [&](const QString& file, const QByteArray& lines) {
    testenv::WriteTextFile(folder_ + "/" + file, "[Desktop Entry]\nType=Application\n" + lines + "Exec=" +
                                                     QFile::encodeName(editor) + "\n");
    return QUrl::fromLocalFile(folder_ + "/" + file);
  };
  const QUrl terminal = entry("vi.desktop", "Name=Vi\nTerminal=true\n");
  // Written apart from the helper because its Exec line ends in %f, the desktop entry code for a
  // single file.
  testenv::WriteTextFile(folder_ + "/single.desktop", "[Desktop Entry]\nType=Application\nName=Single\nExec=" +
                                                          QFile::encodeName(editor) + " %f\n");
  std::unique_ptr<QMimeData> files(new QMimeData);
  files->setUrls({terminal, QUrl::fromLocalFile(folder_ + "/single.desktop"), entry("plain.desktop", "Name=Plain\n")});
  // The drop counts as taken although two of its three files are refused; the messages follow the
  // order of the files.
  EXPECT_TRUE(DragAndDrop(files.get(), QPoint(5, 5)));
  EXPECT_EQ(presenter_.texts, (QStringList{FormatResText(LoadResString(5233), {"Vi"}),
                                           FormatResText(LoadResString(5234), {"Single"})}));
  EXPECT_EQ(app_->m_settings.launcherNames, QStringList{"Plain"});
  EXPECT_EQ(launcher_->actions().size(), 1);
}

TEST_F(LauncherTest, RightClicksOnTheBarAndOnTheRebarBesideTheBandsOfferTheEditDialog) {
  Start({"Viewer"}, {Program("tools/viewer")});
  for (QWidget* target : {static_cast<QWidget*>(launcher_), static_cast<QWidget*>(frame_->LowerPane()->PictureBar())}) {
    if (target != launcher_) frame_->EnterFolderMode();  // the rebar shows the picture-taker bar
    QList<int> offered;
    bool sawDialog = false;
    // Both drivers stand ready before the click, since the menu and the dialog it leads to are
    // opened and answered while the click is being handled.
    WindowDriver dialog([] { return QApplication::activeModalWidget(); }, {[&](QWidget& modal) {
                          sawDialog = modal.objectName() == "id_205";
                          QTest::keyClick(&modal, Qt::Key_Escape);
                        }});
    WindowDriver menu([] { return QApplication::activePopupWidget(); }, {[&](QWidget& popup) {
                        for (const QAction* action : popup.actions()) offered << action->data().toInt();
                        // Down moves to the first item and Return triggers it, which brings up the
                        // dialog that the other driver closes with Escape.
                        QTest::keyClick(&popup, Qt::Key_Down);
                        QTest::keyClick(&popup, Qt::Key_Return);
                      }});
    // Three pixels in from the top right corner, away from the buttons, so the click meets the bar
    // itself.
    QTest::mouseClick(target, Qt::RightButton, {}, QPoint(target->width() - 3, 3));
    EXPECT_EQ(offered, QList<int>{10035}) << target->objectName().toStdString();
    EXPECT_TRUE(sawDialog) << target->objectName().toStdString();
    EXPECT_EQ(menu.windowsSeen, 1);
    EXPECT_EQ(dialog.windowsSeen, 1);
  }
}

}  // namespace
