/*
 * Starts the application object inside the test process and checks what InitInstance leaves
 * behind: the main window or one error message, the chosen printer and folders, and the settings
 * file. Message boxes, printers, NetBIOS and free disk space are replaced by fakes the fixture
 * owns, so a test sets their answers first and starts the application afterwards. A second
 * application object made under the same program name acts as a later start and hands its picture
 * to the first through the event loop, which is why those tests wait by running events. Settings
 * are written when a started main window goes, so the file is checked after closing it.
 */
#include "app/KestoApp.h"

#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/MessageBox.h"
#include "app/PrinterServices.h"
#include "app/ResString.h"
#include "app/Version.h"
#include "imaging/SplashWnd.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"
#include "platform/instance/SingleInstance.h"
#include "platform/netbios/NetBios.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/DlgMSGBox.h"
#include "tests/support/DuplicateAnswers.h"
#include "tests/support/PixelsNear.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A safety net only: each wait ends as soon as its condition holds.
constexpr int kDeadlineMs = 30000;

// One message box as it was asked for, with whether a splash window was visible at that moment.
struct Shown {
  QString text;
  QString caption;
  unsigned type;
  bool splashVisible;
};

// Answers OK at once, so a start that reports an error runs on to its end without anyone at the
// screen.
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int Show(QWidget*, const QString& text, const QString& caption, unsigned type) override {
    bool splash = false;
    // The splash is looked for during the call, because a failed start has removed it by the time
    // InitInstance returns.
    for (QWidget* window : QApplication::topLevelWidgets())
      splash = splash || (dynamic_cast<CSplashWnd*>(window) && window->isVisible());
    shown.push_back({text, caption, type, splash});
    return IDOK;
  }
  std::vector<Shown> shown;
};

class FakePrinters : public PrinterServices {
 public:
  bool AnySupportedPrinter() override {
    // The hook runs before the answer is worked out, so a test can act in the middle of start-up
    // and may run the event loop there.
    if (whileChecking) whileChecking();
    for (const QString& name : local) {
      if (supported.contains(name)) return true;
    }
    return false;
  }
  bool IsSupportedPrinter(const QString& name) override { return supported.contains(name); }
  QString DefaultPrinter() override { return defaultPrinter; }
  QStringList LocalPrinters() override { return local; }
  void StartupFormCleanup(const QString& appTitle) override { cleaned << appTitle; }

  // The order matters: the first local printer is an unsupported one, so a fallback has to pass
  // over it and take the PX-2400.
  QStringList local{"Other B24", "Zarno PX-2400", "Zarno PX-4400"};
  QStringList supported{"Zarno PX-2400", "Zarno PX-4400"};
  QString defaultPrinter{"Zarno PX-4400"};
  QStringList cleaned;
  std::function<void()> whileChecking;  // runs inside start-up, before the main window exists, and after
};

// Records what the program asks and answers from `entries`, encoded as an adapter status. With
// `works` false both calls report failure.
class FakeNetBios : public NetBiosAdapter {
 public:
  bool Reset(int adapter, int sessions, int names) override {
    resets << QString("%1/%2/%3").arg(adapter).arg(sessions).arg(names);
    return works;
  }
  bool AdapterStatus(int, const QByteArray& callName, QByteArray& status, int capacity) override {
    asked = callName;
    // Built to the capacity the caller gives, so the program decodes a real status buffer and not
    // a ready-made list of names.
    status = BuildAdapterStatus(entries, capacity);
    return works;
  }
  bool works = true;
  QList<QPair<QByteArray, quint8>> entries;
  QStringList resets;
  QByteArray asked;
};

// A colour no part of the grid but a picture's thumbnail has.
const QColor kPictureColour(200, 40, 160);

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // tests of one process apart. Under a shared name, one test's start would be taken for a
    // second start of another's.
    exeName = QString("pictavo-startup-%1-%2").arg(QCoreApplication::applicationPid()).arg(++run);
    dataHome = testenv::MakeTempDir("data");
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    qputenv("LANG", "en_US.UTF-8");
    SetMessageBoxPresenter(&presenter);
    // The number is read when the program asks, so a test can set `freeBytes` after this. The
    // function captures the fixture and is therefore removed again in TearDown.
    SetFreeSpaceQuery([this](const QString&) { return std::optional<uint64_t>(freeBytes); });
    app = MakeApp();
  }
  void TearDown() override {
    // The application goes first, while the presenter, the free-space function and the resources
    // it may use on its way out are still in place.
    app.reset();
    SetFreeSpaceQuery(nullptr);
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }
  // A fresh folder of the temporary folder holding images/a.jpg; the images folder's path below
  // /tmp, which a network path of the form "//tmp/..." names. Empty when the folder lies elsewhere.
  static QString ImagesBelowTmp() {
    const QString share = testenv::MakeTempDir("share");
    if (!share.startsWith("/tmp/")) return {};
    testenv::WriteTextFile(share + "/images/a.jpg", "jpeg");
    // The first five characters are "/tmp/", so "/tmp/share1" gives "share1/images".
    return share.mid(5) + "/images";
  }

  // Made but not started. Two objects from here share the program name: if the first is still
  // running, the InitInstance of the other hands over to it and returns false. Assigning the
  // result to `app` destroys the former application first, so the next start is a first start
  // again.
  std::unique_ptr<CKestoApp> MakeApp() {
    auto made = std::make_unique<CKestoApp>();
    made->SetExeName(exeName);
    made->SetPrinterServices(&printers);
    made->SetNetBiosAdapter(&netBios);
    return made;
  }
  QString IniPath() const { return dataHome + "/Temp/Vardeno/iniFile/Vardeno.ini"; }
  void WriteSettings(const QByteArray& content) { testenv::WriteTextFile(IniPath(), content); }
  // A failed start shows exactly one message, marks start-up as done all the same and leaves no
  // main window. The count is asserted because the next lines index the list.
  void ExpectOneError(const QString& stringText) {
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text, stringText);
    EXPECT_EQ(presenter.shown[0].caption, "Pictavo");
    EXPECT_EQ(app->m_bStartupDone, 1);
    EXPECT_EQ(app->MainFrame(), nullptr);
  }
  // Hidden splash windows count too, so the splash has to be destroyed and not merely hidden.
  static bool AnySplashLeft() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (dynamic_cast<CSplashWnd*>(window)) return true;
    }
    return false;
  }

  QString exeName;
  QString dataHome;
  // One tebibyte, far above the half gibibyte a start needs.
  uint64_t freeBytes = 1ull << 40;
  RecordingPresenter presenter;
  FakePrinters printers;
  FakeNetBios netBios;
  std::unique_ptr<CKestoApp> app;
};

TEST_F(StartupTest, StartsWithTheMainWindowAndTheDefaultPrinter) {
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_TRUE(presenter.shown.empty());
  ASSERT_NE(app->MainFrame(), nullptr);
  EXPECT_NE(app->Document(), nullptr);
  EXPECT_TRUE(app->MainFrame()->isVisible());
  EXPECT_EQ(app->MainFrame()->windowTitle(), "Pictavo");
  EXPECT_EQ(app->m_strAppTitle, "Pictavo");
  // 1 stands for a start without a picture; a start with one gives 2.
  EXPECT_EQ(app->m_nLaunchMode, 1);
  EXPECT_EQ(app->m_strPrinterName, "Zarno PX-4400");
  // The printer is named once the first loading run has counted the images.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !app->MainFrame()->IsLoading(); }, 20000));
  EXPECT_EQ(app->MainFrame()->PaneText(103), FormatResText(LoadResString(5063), {"Zarno PX-4400"}));
  EXPECT_EQ(printers.cleaned, QStringList{"Pictavo"});
  EXPECT_EQ(app->m_bStartupDone, 1);
  EXPECT_FALSE(AnySplashLeft());
  EXPECT_EQ(app->m_strWorkDir, dataHome + "/Temp/Vardeno/Temp");
  struct stat work {};
  // lstat does not follow links, so a link in place of the folder would fail the directory check.
  ASSERT_EQ(::lstat(QFile::encodeName(app->m_strWorkDir).constData(), &work), 0);
  EXPECT_TRUE(S_ISDIR(work.st_mode));
  EXPECT_EQ(work.st_mode & 0777, 0700u);
  EXPECT_EQ(work.st_uid, ::geteuid());
  EXPECT_EQ(app->m_strCurrentFolder, GetSpecialFolderPath(CSIDL_PERSONAL));
  EXPECT_TRUE(app->HelpFilePath().endsWith("/Vardeno409.html"));
  EXPECT_FALSE(QFile::exists(IniPath()));  // written when the main window goes

  // Closing the window and ending the application brings the settings file into being, which the
  // check before this found absent.
  app->MainFrame()->close();
  app.reset();
  EXPECT_TRUE(testenv::ReadTextFile(IniPath()).startsWith("[ENVINFO]\nMODE=0\nDIRPATH="));
}

// A work folder that was there before the program made it, and that is not private to this
// user, is left as it is and not used.
class PlantedWorkFolder : public StartupTest {
 protected:
  // Built from `dataHome` at each call, so it follows when a test moves on to another data folder.
  QString WorkDir() const { return dataHome + "/Temp/Vardeno/Temp"; }
  QByteArray WorkDirName() const { return QFile::encodeName(WorkDir()); }
  // Checks that the refused folder was left alone: same mode, still empty, and no settings file
  // written. stat follows a link here, so for the link case the mode is that of the folder it
  // leads to.
  void ExpectRefused(mode_t modeBefore) {
    EXPECT_FALSE(app->InitInstance({}));
    ExpectOneError(FormatResText(LoadResString(5013), {"004: " + WorkDir()}));
    struct stat after {};
    ASSERT_EQ(::stat(WorkDirName().constData(), &after), 0);
    // The mask 07777 takes in the set-id and sticky bits as well, so a change to those would also
    // be noticed.
    EXPECT_EQ(after.st_mode & 07777, modeBefore);
    EXPECT_EQ(QDir(WorkDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFile::exists(IniPath()));
  }
};

TEST_F(PlantedWorkFolder, OneOpenToOthersOrALinkIsRefused) {
  const QString elsewhere = testenv::MakeTempDir("elsewhere");
  // The target is private to this user, so the link itself is the one thing left to refuse.
  ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
  const struct {
    const char* name;
    std::function<bool()> plant;
    mode_t modeBefore;
  } cases[] = {
      {"open to everybody", [&] { return QDir().mkpath(WorkDir()) && ::chmod(WorkDirName().constData(), 0777) == 0; }, 0777},
      {"open to its group", [&] { return QDir().mkpath(WorkDir()) && ::chmod(WorkDirName().constData(), 0770) == 0; }, 0770},
      {"a link to a private folder", [&] {
         return QDir().mkpath(dataHome + "/Temp/Vardeno") && QFile::link(elsewhere, WorkDir());
       }, 0700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new data folder for each case, set before planting because the planting functions ask
    // WorkDir() for the place.
    dataHome = testenv::MakeTempDir("data");
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    presenter.shown.clear();
    app = MakeApp();
    ASSERT_TRUE(c.plant());
    ExpectRefused(c.modeBefore);
  }
}

TEST_F(PlantedWorkFolder, AnotherUsersIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder to another user";
  ASSERT_TRUE(QDir().mkpath(WorkDir()));
  // The mode is as it should be, so the owner alone is wrong. The superuser could use the folder
  // regardless, so a refusal has to come from comparing owners and not from a failed access.
  ASSERT_EQ(::chmod(WorkDirName().constData(), 0700), 0);
  ASSERT_EQ(::chown(WorkDirName().constData(), 65534, 65534), 0);  // nobody
  ExpectRefused(0700);
}

// The default printer is not supported, so the first supported one in the local list is taken:
// "Other B24" is passed over and the PX-2400 comes next.
TEST_F(StartupTest, PrinterChoiceFallsBackToTheSpoolersOrder) {
  printers.defaultPrinter = "Other B24";
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_EQ(app->m_strPrinterName, "Zarno PX-2400");
}

TEST_F(StartupTest, ASecondStartActivatesTheFirstAndEnds) {
  ASSERT_TRUE(app->InitInstance({}));
  // Minimised first, so that being activated by the second start makes a visible difference.
  app->MainFrame()->showMinimized();
  QCoreApplication::processEvents();

  std::unique_ptr<CKestoApp> second = MakeApp();
  EXPECT_FALSE(second->InitInstance({}));
  EXPECT_EQ(second->MainFrame(), nullptr);
  // InitInstance returns false although nothing went wrong; the exit status is what tells a
  // completed hand-over from a failed start.
  EXPECT_EQ(second->ExitStatusOfEndedStart(), EXIT_SUCCESS);
  // The first instance lives in this same process and can react only while events run, which the
  // wait does.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !app->MainFrame()->isMinimized(); }, kDeadlineMs));
  EXPECT_TRUE(presenter.shown.empty());
}

// A later start's picture joins the work list as a drop of it would: shown at once, in the work
// list whatever mode the window was in, with the question a duplicate gets, and refused with the
// drop's message when it is no picture.
TEST_F(StartupTest, ASecondStartsPictureJoinsTheWorkListAsADropWould) {
  const QString folder = testenv::MakeTempDir("handed");
  const QString picture = folder + "/handed over.jpg";
  // A single colour, so the thumbnail can be found in the grid by counting pixels near that
  // colour.
  ASSERT_TRUE(fixtures::WriteJpeg(picture, fixtures::SolidPicture(160, 120, kPictureColour)));
  ASSERT_TRUE(app->InitInstance({}));
  CMainFrame& frame = *app->MainFrame();
  // The first loading run has to be over, or the later waits for loading to end could be about
  // that run and not about the handed picture.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.IsLoading(); }, kDeadlineMs));
  QAction* const foldersItem = frame.CommandAction(cmd::kFolderMode);  // View > Folders
  ASSERT_NE(foldersItem, nullptr);
  // Leaves the work list mode, so that the return to it below must come from the hand-over.
  foldersItem->trigger();
  ASSERT_TRUE(frame.Explorer()->isVisible());  // the folder tree is on screen
  frame.showMinimized();

  std::unique_ptr<CKestoApp> second = MakeApp();
  EXPECT_FALSE(second->InitInstance({picture}));
  EXPECT_EQ(second->ExitStatusOfEndedStart(), EXIT_SUCCESS);
  // Both conditions are needed: the picture is counted in the list before its thumbnail is
  // necessarily loaded.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return app->Document()->m_images.CountWorkList() == 1 && !frame.IsLoading(); }, kDeadlineMs));
  EXPECT_EQ(app->m_nViewMode, kWorkListMode);
  EXPECT_FALSE(frame.isMinimized());
  EXPECT_GT(PixelsNear(*frame.ThumbView()->BackBufferImage(), kPictureColour), 1000);

  // In place before the hand-over, since the question comes up while events run. Skip leaves the
  // list at one picture.
  DuplicateAnswers answers({kDuplicateSkip});
  second = MakeApp();
  EXPECT_FALSE(second->InitInstance({picture}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.questions.size() == 1; }, kDeadlineMs));
  EXPECT_EQ(answers.questions[0], FormatResText(LoadResString(5190), {picture}));
  EXPECT_EQ(app->Document()->m_images.CountWorkList(), 1);

  // The name ends like a picture's, so the refusal has to come from the content.
  testenv::WriteTextFile(folder + "/not a picture.jpg", "text");
  second = MakeApp();
  EXPECT_FALSE(second->InitInstance({folder + "/not a picture.jpg"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter.shown.empty(); }, kDeadlineMs));
  EXPECT_EQ(presenter.shown[0].text, LoadResString(FindErrorRow(22)->stringId));
  EXPECT_EQ(app->Document()->m_images.CountWorkList(), 1);
}

// Nothing can be dropped on a window under a dialog or a menu: a picture handed over meanwhile
// waits until it closes.
TEST_F(StartupTest, APictureHandedOverUnderADialogOrAMenuWaitsUntilItCloses) {
  ASSERT_TRUE(app->InitInstance({}));
  QDialog dialog(app->MainFrame());
  QMenu menu(app->MainFrame());
  menu.addAction("Item");
  // Both exec() calls block in an event loop of their own until `close` ends them, so everything
  // that happens meanwhile has to be queued before `open`.
  const struct {
    const char* what;
    std::function<void()> open;
    std::function<void()> close;
  } cases[] = {
      {"a dialog", [&] { dialog.exec(); }, [&] { dialog.reject(); }},
      {"a menu", [&] { menu.exec(app->MainFrame()->mapToGlobal(QPoint(80, 80))); }, [&] { menu.close(); }},
  };
  const QString folder = testenv::MakeTempDir("waiting");
  int before = 0;
  for (const auto& c : cases) {
    const QString picture = folder + "/under " + c.what + ".jpg";
    ASSERT_TRUE(fixtures::WriteJpeg(picture, fixtures::SolidPicture(160, 120, kPictureColour)));
    // Stays at -1 if the queued step does not run, which no value of `before` equals.
    int countWhileOpen = -1;
    // Queued now and run by the event loop inside `open`, while the dialog or menu is up.
    QTimer::singleShot(0, app->MainFrame(), [&] {
      // The spy is set before the hand-over so the signal cannot be missed. Once it has counted
      // one, the file has arrived, and a list that has not grown shows it is being held back.
      QSignalSpy handed(app->InstanceControl(), &SingleInstance::fileHandedOver);
      EXPECT_FALSE(MakeApp()->InitInstance({picture}));
      EXPECT_TRUE(QTest::qWaitFor([&] { return handed.size() == 1; }, kDeadlineMs));
      countWhileOpen = app->Document()->m_images.CountWorkList();
      c.close();
    });
    c.open();
    EXPECT_EQ(countWhileOpen, before) << c.what;
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->Document()->m_images.CountWorkList() == before + 1; }, kDeadlineMs))
        << c.what;
    // The picture of the first case stays in the list, so the second case starts from 1 and ends
    // at 2.
    before = app->Document()->m_images.CountWorkList();
  }
}

// A picture handed over while this instance still starts is taken once its window is up.
TEST_F(StartupTest, APictureHandedOverDuringStartUpIsTakenOnceTheWindowIsUp) {
  const QString picture = testenv::MakeTempDir("early") + "/early.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(picture, fixtures::SolidPicture(160, 120, kPictureColour)));
  bool handedOver = false;
  // The printer check comes before the main window is made but after the instance control exists,
  // so a second start can already reach this one.
  printers.whileChecking = [&] {
    // The flag is set before events are run below, so a later printer check does not hand the
    // picture over again.
    if (std::exchange(handedOver, true)) return;  // the window asks again, later
    ASSERT_EQ(app->MainFrame(), nullptr);
    QSignalSpy handed(app->InstanceControl(), &SingleInstance::fileHandedOver);
    EXPECT_FALSE(MakeApp()->InitInstance({picture}));
    // Events run here, inside start-up, so the file is received while there is no window to take
    // it and has to be kept.
    EXPECT_TRUE(QTest::qWaitFor([&] { return handed.size() == 1; }, kDeadlineMs));
  };
  ASSERT_TRUE(app->InitInstance({}));
  // Without this, a start that skipped the hook would look like a lost picture.
  ASSERT_TRUE(handedOver);
  EXPECT_TRUE(QTest::qWaitFor([&] { return app->Document()->m_images.CountWorkList() == 1; }, kDeadlineMs));
}

// "Open with" from a file manager: the picture's thumbnail is on screen once it is loaded,
// without a resize or a change of mode.
TEST_F(StartupTest, ALaunchPictureIsOnScreenOnceLoaded) {
  const QString picture = testenv::MakeTempDir("launch") + "/photo.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(picture, fixtures::SolidPicture(160, 120, kPictureColour)));
  ASSERT_TRUE(app->InitInstance({picture}));
  CMainFrame& frame = *app->MainFrame();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !frame.IsLoading() && app->Document()->m_images.CountWorkList() == 1; }, kDeadlineMs));
  // The count in the status pane is checked as well as the picture, through the same text resource
  // the window fills in.
  EXPECT_EQ(frame.PaneText(101), FormatResText(LoadResString(5061), {"1"}));
  // The buffer is looked at before grab(), which makes the viewport paint itself. The first check
  // is about what was drawn on loading, the second about what the widget puts on screen.
  EXPECT_GT(PixelsNear(*frame.ThumbView()->BackBufferImage(), kPictureColour), 1000);
  EXPECT_GT(PixelsNear(frame.ThumbView()->viewport()->grab().toImage(), kPictureColour), 1000);
}

TEST_F(StartupTest, ASecondStartKeepsAMaximisedWindowMaximised) {
  WriteSettings("[VIEWINFO]\nVIEW_STATUS=2\n");
  ASSERT_TRUE(app->InitInstance({}));
  app->MainFrame()->showMinimized();
  QCoreApplication::processEvents();
  // Minimising keeps the maximised flag beside the minimised one; bringing the window back has to
  // drop just the latter.
  ASSERT_TRUE(app->MainFrame()->windowState() & Qt::WindowMaximized);

  std::unique_ptr<CKestoApp> second = MakeApp();
  EXPECT_FALSE(second->InitInstance({}));
  // At most 100 passes through the event loop, ending as soon as the window is back.
  for (int i = 0; i < 100 && app->MainFrame()->isMinimized(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(app->MainFrame()->isMinimized());
  EXPECT_TRUE(app->MainFrame()->isMaximized());
}

TEST_F(StartupTest, WithoutAnyPrivateFolderForTheLockTheUserIsTold) {
  const QString planted = testenv::MakeTempDir("planted");
  const QString runtime = planted + "/runtime";
  const QString temporary = planted + "/tmp";
  const QString cache = planted + "/cache";
  // These three are the places tried for the lock: the runtime folder, a folder with the user's id
  // below the temporary one, and one in the cache. All have to be unusable, or the start would
  // settle for the next.
  for (const QString& folder : {runtime, temporary + QString("/pictavo-%1").arg(::geteuid()), cache + "/pictavo"}) {
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0777);  // open to everybody
  }
  const char* variables[] = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
  const QString planting[] = {runtime, temporary, cache};
  QByteArray saved[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = qgetenv(variables[i]);
    qputenv(variables[i], planting[i].toLocal8Bit());
  }
  EXPECT_FALSE(app->InitInstance({}));
  // Put back before the checks. A null value means the variable was not set at all, which is
  // different from set but empty, so it is removed and not set to nothing.
  for (int i = 0; i < 3; ++i) saved[i].isNull() ? qunsetenv(variables[i]) : qputenv(variables[i], saved[i]);
  ExpectOneError(FormatResText(LoadResString(5013), {"003"}));
  EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(StartupTest, AFrameThatNeverStartedWritesNoSettings) {
  ASSERT_TRUE(app->InitInstance({}));
  {
    // A second window on the same application, created but not taken through a start and destroyed
    // at the end of the block. The started window is still open, so any file found would come from
    // this one.
    CMainFrame failed(*app);
    failed.Create();
  }
  EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(StartupTest, StoredRectanglesOffTheScreenOrBeyondAnySizeStartCentred) {
  const QRect screen = QApplication::primaryScreen()->geometry();
  // The stored screen size equals the present one, so the rectangle is the one thing wrong with
  // the record.
  const QByteArray size = QString("VIEW_WIDTH=%1\nVIEW_HEIGHT=%2\n").arg(screen.width()).arg(screen.height()).toUtf8();
  // The first rectangle has a plain size, 700 by 500, but starts at 5000. The second is wider than
  // a 32-bit int can express, so right minus left overflows if it is taken in that type.
  const QByteArray cases[] = {
      "VIEW_LEFT=5000\nVIEW_RIGHT=5700\nVIEW_TOP=40\nVIEW_BOTTOM=540\n",
      "VIEW_LEFT=-2147483648\nVIEW_RIGHT=2147483647\nVIEW_TOP=0\nVIEW_BOTTOM=500\n",
  };
  for (const QByteArray& rect : cases) {
    app = MakeApp();
    // Written after the assignment above, because the window of the former case stores its own
    // settings as it goes and would overwrite these.
    WriteSettings("[VIEWINFO]\n" + rect + size);
    ASSERT_TRUE(app->InitInstance({}));
    // The window with its frame, centred and inside the screen.
    const QRect outer = app->MainFrame()->frameGeometry();
    const QPoint centred((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    EXPECT_EQ(outer.topLeft(), centred) << rect.constData();
    EXPECT_TRUE(screen.contains(outer)) << rect.constData();
    // 950 is the width of the default rectangle, from 150 to 1100.
    EXPECT_LE(app->MainFrame()->width(), 950);
  }
}

TEST_F(StartupTest, BadCommandLinesReportErrorEleven) {
  // More than one argument, and one that is empty; a start with none at all is a normal one.
  const QStringList cases[] = {{"a.jpg", "b.jpg"}, {""}};
  for (const QStringList& arguments : cases) {
    presenter.shown.clear();
    app = MakeApp();
    EXPECT_FALSE(app->InitInstance(arguments));
    ExpectOneError(FormatResText(LoadResString(5021), {}));
    // The message is filled with no argument here, so its placeholder must have gone from the
    // text.
    EXPECT_FALSE(presenter.shown[0].text.contains('%'));
    EXPECT_FALSE(QFile::exists(IniPath()));
  }
}

TEST_F(StartupTest, LaunchFileMustBeAnImage) {
  const QString folder = testenv::MakeTempDir("launch");
  // The file exists, so its kind and not its absence is the reason for the refusal.
  testenv::WriteTextFile(folder + "/scan.png", "png");
  EXPECT_FALSE(app->InitInstance({folder + "/scan.png"}));
  ExpectOneError(FormatResText(LoadResString(5020), {"005"}));
  EXPECT_TRUE(presenter.shown[0].text.contains("005"));

  presenter.shown.clear();
  // The ending counts in capitals too. The content is no real JPEG, so the start goes by the name
  // and does not decode the file.
  testenv::WriteTextFile(folder + "/PHOTO.JPG", "jpeg");
  app = MakeApp();
  ASSERT_TRUE(app->InitInstance({folder + "/PHOTO.JPG"}));
  EXPECT_EQ(app->m_nLaunchMode, 2);
  EXPECT_EQ(app->m_strCurrentFolder, folder);
  EXPECT_EQ(app->m_strLaunchFile, folder + "/PHOTO.JPG");
  EXPECT_EQ(app->m_strTreePath, "Computer" + folder);
}

TEST_F(StartupTest, LaunchFolderIsTheTextBeforeTheLastSlash) {
  // The folder's name begins with the file's name, so cutting the path at the first "a.jpg" would
  // give the parent folder instead.
  const QString folder = testenv::MakeTempDir("pics") + "/a.jpg.d";
  testenv::WriteTextFile(folder + "/a.jpg", "jpeg");
  ASSERT_TRUE(app->InitInstance({folder + "/a.jpg"}));
  EXPECT_EQ(app->m_strCurrentFolder, folder);
  EXPECT_EQ(app->m_strTreePath, "Computer" + folder);
}

TEST_F(StartupTest, FolderNamesAtExitComeBackAsTheyWereOrNotAtAll) {
  const QString trailingBlank = testenv::MakeTempDir("names") + "/trailing blank ";
  QDir().mkpath(trailingBlank);
  const QString forged = testenv::MakeTempDir("names") + "/x\nJPEG=0\nSORTMODE=3";
  QDir().mkpath(forged);
  const QString documents = GetSpecialFolderPath(CSIDL_PERSONAL);
  // The first name can be stored as it is. The second holds line breaks, is stored as empty and so
  // leads back to the documents folder.
  const QPair<QString, QString> cases[] = {{trailingBlank, trailingBlank}, {forged, documents}};
  for (const auto& [shownLast, startFolder] : cases) {
    app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    // The folder tree's selection is what the window stores at exit.
    app->m_strCurrentFolder = shownLast;
    app->m_strTreePath = "Computer" + shownLast;
    // Makes the tree select the folder set just before; without it the window would store the
    // folder it opened with.
    app->MainFrame()->Explorer()->RefreshTree();
    app->MainFrame()->close();
    // The former application ends with this assignment, so the next start is a first instance and
    // reads the file that closing the window has written.
    app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->m_strCurrentFolder, startFolder);
    // The name would have set the sort order to 3 and hidden JPEG files if its lines had been read
    // as keys.
    EXPECT_EQ(app->m_settings.sortOrder, 0);
    EXPECT_EQ(app->m_settings.showJpeg, 1);
    app->MainFrame()->close();
  }
}

TEST_F(StartupTest, VanishedFixedFolderFallsBackToDocumentsAndStoresModeZero) {
  WriteSettings("[ENVINFO]\nMODE=1\nSPECIFIEDPATH=/no/longer/there\nDIRPATH=/old\nEXPLORERPATH=x/old\n");
  ASSERT_TRUE(app->InitInstance({}));
  const QString documents = GetSpecialFolderPath(CSIDL_PERSONAL);
  // The rule is changed in the record itself, so the next start does not look for the vanished
  // folder again. The stored last folder "/old" is not used either.
  EXPECT_EQ(app->m_settings.startRule, 0);
  EXPECT_EQ(app->m_strCurrentFolder, documents);
  EXPECT_EQ(app->m_strTreePath, documents);
  app->MainFrame()->close();
  app.reset();
  EXPECT_TRUE(testenv::ReadTextFile(IniPath()).startsWith("[ENVINFO]\nMODE=0\n"));
}

TEST_F(StartupTest, FixedFolderGetsItsTreePath) {
  const QString fixed = testenv::MakeTempDir("Fixed");
  // No EXPLORERPATH is given, so the tree path has to be derived from the folder.
  WriteSettings("[ENVINFO]\nMODE=1\nSPECIFIEDPATH=" + fixed.toUtf8() + "\n");
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_EQ(app->m_strCurrentFolder, fixed);  // case kept
  EXPECT_EQ(app->m_strTreePath, "Computer" + fixed);
}

TEST_F(StartupTest, LastFolderOutsideItsTreePathFallsBack) {
  // The two entries disagree: the tree path ends in "/srv/other" while the folder is
  // "/srv/Photos", so the pair is not used.
  WriteSettings("[ENVINFO]\nMODE=0\nDIRPATH=/srv/Photos\nEXPLORERPATH=Computer/srv/other\n");
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_EQ(app->m_strCurrentFolder, GetSpecialFolderPath(CSIDL_PERSONAL));

  // The folder tree opens at the start folder, so it has to exist.
  app = MakeApp();
  const QString photos = testenv::MakeTempDir("Photos");
  // Here the tree path is "Computer" followed by the folder, so the pair is accepted. Written
  // after the first application has gone, because its window stores settings on the way out.
  WriteSettings("[ENVINFO]\nMODE=0\nDIRPATH=" + photos.toUtf8() + "\nEXPLORERPATH=Computer" + photos.toUtf8() + "\n");
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_EQ(app->m_strCurrentFolder, photos);
  EXPECT_EQ(app->m_strTreePath, "Computer" + photos);
}

TEST_F(StartupTest, DiskSpaceBelowHalfAGibibyteStops) {
  WriteSettings("[ENVINFO]\nMODE=0\n");
  // 400 MiB is refused and 512 MiB, exactly half a gibibyte, is enough, so the limit itself counts
  // as enough room.
  freeBytes = 400ull << 20;
  EXPECT_FALSE(app->InitInstance({}));
  ExpectOneError(LoadResString(5016));
  // The refused start has left the stored settings as they were.
  EXPECT_EQ(testenv::ReadTextFile(IniPath()), "[ENVINFO]\nMODE=0\n");

  presenter.shown.clear();
  freeBytes = 512ull << 20;
  app = MakeApp();
  EXPECT_TRUE(app->InitInstance({}));
}

TEST_F(StartupTest, NoSupportedPrinterIsReportedWhileTheSplashShows) {
  printers.supported.clear();
  EXPECT_FALSE(app->InitInstance({}));
  ExpectOneError(LoadResString(5183));
  // The message comes up with the splash still on screen, and the splash is gone once InitInstance
  // has returned.
  EXPECT_TRUE(presenter.shown[0].splashVisible);
  EXPECT_FALSE(AnySplashLeft());
  EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(StartupTest, StoredMaximisedStateStartsMaximised) {
  WriteSettings("[VIEWINFO]\nVIEW_STATUS=2\n");
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_TRUE(app->MainFrame()->isMaximized());
  EXPECT_EQ(app->m_nLowerPaneHeight, 53);
}

TEST_F(StartupTest, MissingResourceLibraryGetsThePlainBox) {
  // With no library there is no string table either, so the message below is a fixed English text
  // and not a resource string.
  app->SetResourceLoader([](const QString&) { return std::unique_ptr<ResourceLibrary>(); });
  EXPECT_FALSE(app->InitInstance({}));
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].text, "ResourceDLL not found.");
  EXPECT_EQ(presenter.shown[0].caption, "Pictavo");
  EXPECT_EQ(presenter.shown[0].type, unsigned(MB_OK | MB_ICONHAND));
  EXPECT_EQ(app->m_bStartupDone, 1);
  // No folder has been made, so the library is loaded before the start touches the data folder.
  EXPECT_FALSE(QDir(dataHome + "/Temp").exists());
}

TEST_F(StartupTest, PerUserFolderErrors) {
  // The data folder comes from XDG_DATA_HOME or else from HOME; with neither set there is no place
  // for it, which is reported as "001".
  qunsetenv("XDG_DATA_HOME");
  const QByteArray home = qgetenv("HOME");
  qunsetenv("HOME");
  EXPECT_FALSE(app->InitInstance({}));
  qputenv("HOME", home);
  ExpectOneError(FormatResText(LoadResString(5013), {"001"}));

  presenter.shown.clear();
  const QString blocked = testenv::MakeTempDir("blocked");
  // A file named Temp stops the folder of that name from being made, which is reported as "002"
  // and so can be told from the case above.
  testenv::WriteTextFile(blocked + "/Temp", "a file where a folder belongs");
  qputenv("XDG_DATA_HOME", blocked.toLocal8Bit());
  app = MakeApp();
  EXPECT_FALSE(app->InitInstance({}));
  ExpectOneError(FormatResText(LoadResString(5013), {"002"}));
}

TEST_F(StartupTest, NetworkLaunchFileTakesTheServersNetBiosName) {
  // "//tmp/..." is the temporary folder; the numeric server stands for it on the network.
  const QString rest = ImagesBelowTmp();
  ASSERT_FALSE(rest.isEmpty());
  // Entries ending in 0x00 are taken as server names and the one with 0x20 is left out. The first
  // name leads to no existing file and the second does, so the names have to be tried in turn.
  netBios.entries = {{"NOSUCHHOST", 0x00}, {"tmp", 0x00}, {"TMP", 0x20}};
  ASSERT_TRUE(app->InitInstance({"//10.1.2.3/" + rest + "/a.jpg"}));
  EXPECT_EQ(netBios.resets, QStringList{"0/16/16"});
  // The name asked for is the server's address as text, filled up with NUL bytes to 16.
  EXPECT_EQ(netBios.asked, QByteArray("10.1.2.3").leftJustified(16, '\0'));
  // Names are kept padded with blanks to 15 characters, yet the launch path below has "tmp"
  // without them.
  EXPECT_EQ(app->m_serverNames, (QStringList{"NOSUCHHOST     ", "tmp            "}));
  EXPECT_EQ(app->m_strLaunchFile, "//tmp/" + rest + "/a.jpg");
  // The folder tree finds the launch file's folder, so it stays the current folder.
  EXPECT_EQ(app->m_strCurrentFolder, "//tmp/" + rest);
}

TEST_F(StartupTest, NetworkLaunchFileWithoutNetBiosKeepsAnExistingPath) {
  const QString share = testenv::MakeTempDir("share");
  testenv::WriteTextFile(share + "/a.jpg", "jpeg");
  netBios.works = false;
  // `share` begins with a slash, so one more makes "//tmp/...", a network path by its form that
  // also exists locally. It is kept although NetBIOS fails; a path that does not exist is refused
  // below.
  ASSERT_TRUE(app->InitInstance({"/" + share + "/a.jpg"}));
  EXPECT_EQ(app->m_strLaunchFile, "/" + share + "/a.jpg");

  presenter.shown.clear();
  app = MakeApp();
  EXPECT_FALSE(app->InitInstance({"//nowhere/share/a.jpg"}));
  ExpectOneError(FormatResText(LoadResString(5021), {"005"}));
}

TEST_F(StartupTest, NetBiosAnswersThatAreNoPlainNamesAreRefused) {
  // Each name would turn the launch path into an existing local one if it were joined in.
  const QString belowTmp = ImagesBelowTmp();
  ASSERT_FALSE(belowTmp.isEmpty());
  // Joined as they are, the first four give paths such as "//../tmp/...", which the system
  // resolves to "/tmp/...". The last two would work if the trailing line break or tab were
  // trimmed, so those rests leave out "tmp/".
  const QPair<QByteArray, QString> cases[] = {
      {"..", "tmp/" + belowTmp}, {".", "tmp/" + belowTmp}, {"/", "tmp/" + belowTmp},
      {"", "tmp/" + belowTmp},   {"tmp\n", belowTmp},     {"tmp\t", belowTmp},
  };
  for (const auto& [name, rest] : cases) {
    presenter.shown.clear();
    netBios.entries = {{name, 0x00}};
    const QString launchFile = "//10.1.2.3/" + rest + "/a.jpg";
    app = MakeApp();
    EXPECT_FALSE(app->InitInstance({launchFile})) << name.constData();
    // The refused name has not been joined in: the launch path still names the numeric server.
    EXPECT_EQ(app->m_strLaunchFile, launchFile);
    ExpectOneError(FormatResText(LoadResString(5021), {"005"}));
  }
}

TEST_F(StartupTest, AboutBoxShowsTheProductAndVersionTexts) {
  ASSERT_TRUE(app->InitInstance({}));
  QString name, version;
  // Queued before the box opens and run by its own event loop. The texts are copied out first,
  // since accepting the box ends the call to OnAppAbout.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    name = box->findChild<QLabel*>("id_2101")->text();
    version = box->findChild<QLabel*>("id_2104")->text();
    qobject_cast<QDialog*>(box)->accept();
  });
  app->OnAppAbout();
  EXPECT_EQ(name, LoadResString(2102));
  EXPECT_EQ(version, LoadResString(2105) + LoadResString(2106));
  EXPECT_TRUE(version.startsWith(LoadResString(2105) + kPictavoVersion + "\n")) << version.toStdString();
}

// The version is written once, in the build; every language's version string and the start-up
// picture's text take it from there.
TEST(ProgramVersion, EveryLanguageAndTheSplashShowTheBuildsVersion) {
  // Loading a library by its code and making it current decides where the next LoadResString
  // looks.
  for (const char* code : {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"}) {
    SetCurrentResources(ResourceLibrary::Load(code));
    EXPECT_TRUE(LoadResString(2106).startsWith(QString(kPictavoVersion) + "\n")) << code;
  }
  SetCurrentResources(ResourceLibrary::Load("409"));
  // The splash puts a blank and a line break between the version and the second line.
  EXPECT_EQ(CSplashWnd::VersionText("Version ", "x"), QString("Version ") + kPictavoVersion + " \nx");
}

TEST(SplashWindow, PictureSizeCentringAndTextBlock) {
  SetCurrentResources(ResourceLibrary::Load("409"));
  {
    // The splash lives in an inner block, so it is gone before the resources are taken away at the
    // end.
    CSplashWnd splash;
    splash.Show();
    EXPECT_EQ(splash.size(), QSize(400, 300));
    const QRect screen = QApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash.geometry().center(), screen.center());
    const QRect text = CSplashWnd::TextRect(QSize(400, 300));
    // The text block is the lowest 33 rows of the picture, 267 to 299, and ends 11 columns from
    // the right edge. QRect's bottom() and right() are the last row and column inside, hence the +
    // 1.
    EXPECT_EQ(text.top(), 267);
    EXPECT_EQ(text.bottom() + 1, 300);
    EXPECT_EQ(text.right() + 1, 400 - 11);
    EXPECT_EQ(CSplashWnd::VersionText("", "second"), QString(kPictavoVersion) + " \nsecond");
    // The text is drawn over the picture's lower right corner.
    const QImage shot = splash.grab().toImage();
    // The bare picture from the resources serves as the comparison. One differing pixel within the
    // part of the text block from column 300 to 388 is enough to show that text was drawn over it.
    const QImage picture = LoadResourceBitmap(*CurrentResources(), 570).toImage();
    bool changed = false;
    for (int y = 267; y < 300 && !changed; ++y)
      for (int x = 300; x < 389 && !changed; ++x) changed = shot.pixel(x, y) != picture.pixel(x, y);
    EXPECT_TRUE(changed);
  }
  SetCurrentResources(nullptr);
}

}  // namespace
