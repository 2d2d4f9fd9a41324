// Starts of the real program, as a desktop or a script makes them: the exit status tells a
// failed start from a good one, and a second start hands its picture to the running instance.
#include "app/root/KestoApp.h"

#include "app/MessageBox.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/DlgMSGBox.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/app/PrivateScheduler.h"
#include "tests/support/DuplicateAnswers.h"
#include "tests/support/PixelsNear.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kProgramDeadlineMs = 60000;

// One user's folders below `root`: home, data, cache, temporary and a private runtime folder.
struct User {
  explicit User(const QString& hint) : root(testenv::MakeTempDir(hint)) {
    for (const char* folder : {"/home", "/data", "/cache", "/tmp", "/runtime", "/pictures"})
      QDir().mkpath(root + folder);
    ::chmod(QFile::encodeName(Runtime()).constData(), 0700);
  }
  QString Runtime() const { return root + "/runtime"; }
  QProcessEnvironment Environment(const QString& cupsServer) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", root + "/home");
    environment.insert("XDG_DATA_HOME", root + "/data");
    environment.insert("XDG_CACHE_HOME", root + "/cache");
    environment.insert("XDG_RUNTIME_DIR", Runtime());
    environment.insert("TMPDIR", root + "/tmp");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("CUPS_SERVER", cupsServer);
    environment.insert("LANG", "en_US.UTF-8");
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    return environment;
  }
  QString root;
};

testenv::ProgramRun StartAndEnd(const User& user, const QStringList& arguments, const QString& cupsServer) {
  return testenv::StartAndEnd(PICTAVO_PROGRAM, arguments, user.root + "/pictures", user.Environment(cupsServer));
}

void MakeOpenToEverybody(const QString& folder) {
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), 0777);
}

// A start that fails tells its caller so: a launcher, a script or a session manager reads the
// exit status, not the message the user saw. A good start ended by the session still ends well.
TEST(ProgramStartsTest, AFailedStartEndsWithAFailureStatus) {
  PrivateScheduler maker({"zarno-px4400"});
  PrivateScheduler otherMakersOnly({"brenlow-b24"});
  ASSERT_TRUE(maker.Started() && otherMakersOnly.Started());
  int heldLock = -1;
  const struct {
    const char* what;
    QStringList arguments;
    std::function<void(User&)> prepare;
    bool makersPrinter;
    bool fails;
  } cases[] = {
      {"a good start, ended by the session", {}, {}, true, false},
      {"two pictures", {"a.jpg", "b.jpg"}, {}, true, true},
      {"an empty argument", {""}, {}, true, true},
      {"no picture of a kind it reads",
       {"scan.png"},
       [](User& user) { testenv::WriteTextFile(user.root + "/pictures/scan.png", "png"); },
       true, true},
      {"no printer of the maker", {}, {}, false, true},
      {"a settings folder that cannot be made",
       {},
       [](User& user) { testenv::WriteTextFile(user.root + "/data/Temp", "a file in the way"); },
       true, true},
      {"no private folder for the instance lock",
       {},
       [](User& user) {
         MakeOpenToEverybody(user.Runtime());
         MakeOpenToEverybody(user.root + QString("/tmp/pictavo-%1").arg(::geteuid()));
         MakeOpenToEverybody(user.root + "/cache/pictavo");
       },
       true, true},
      {"a running instance that does not answer",
       {"photo.jpg"},
       [&heldLock](User& user) {
         heldLock = ::open(QFile::encodeName(user.Runtime() + "/pictavo.lock").constData(),
                           O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
         ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
       },
       true, true},
  };
  for (const auto& c : cases) {
    User user("starts");
    if (c.prepare) c.prepare(user);
    const testenv::ProgramRun run =
        StartAndEnd(user, c.arguments, c.makersPrinter ? maker.Socket() : otherMakersOnly.Socket());
    if (heldLock >= 0) ::close(heldLock);
    heldLock = -1;
    ASSERT_TRUE(run.started) << c.what;
    EXPECT_TRUE(run.endedNormally) << c.what;
    if (c.fails) {
      EXPECT_NE(run.exitCode, 0) << c.what;
    } else {
      EXPECT_EQ(run.exitCode, 0) << c.what;
    }
  }
}

// With less than half a gibibyte free on the settings volume the program refuses to start, and
// says so in its exit status too.
TEST(ProgramStartsOnMountsTest, ASettingsVolumeWithoutRoomEndsWithAFailureStatus) {
  if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
  User user("small-volume");
  ASSERT_EQ(privatemounts::MountTmpfs(user.root + "/data", 64 * 1024), "");
  const testenv::ProgramRun run = StartAndEnd(user, {}, "/nonexistent/cups.sock");
  privatemounts::Unmount(user.root + "/data");
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.endedNormally);
  EXPECT_NE(run.exitCode, 0);
}

// A colour no part of the grid but a picture's thumbnail has.
const QColor kPictureColour(40, 160, 200);

// This process runs the first instance; the real program, started in another folder with a
// relative path, hands its picture over and ends well. The picture comes through whatever its
// name holds, shows in the first instance's grid, and a second hand-off of it asks the question
// a duplicate drop asks.
class SecondStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* variable : kVariables) saved_[variable] = qgetenv(variable);
    qputenv("XDG_DATA_HOME", (user_.root + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", user_.Runtime().toLocal8Bit());
    qputenv("LANG", "en_US.UTF-8");
    SetMessageBoxPresenter(&presenter_);
    app_.SetExeName("pictavo");
  }
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
    for (const char* variable : kVariables) {
      if (saved_[variable].isNull()) {
        qunsetenv(variable);
      } else {
        qputenv(variable, saved_[variable]);
      }
    }
  }
  // The exit status of the program started with `argument` in `folder`, or -1 when it did not end.
  int RunSecondStart(const QString& folder, const QString& argument) {
    QProcess second;
    second.setProcessEnvironment(user_.Environment(scheduler_.Socket()));
    second.setWorkingDirectory(folder);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(PICTAVO_PROGRAM, {argument});
    // This process must keep answering while the other one talks to it.
    const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, kProgramDeadlineMs);
    if (!ended) {
      second.kill();
      second.waitForFinished();
      return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "LANG"};
  std::map<std::string, QByteArray> saved_;
  User user_{"second-start"};
  PrivateScheduler scheduler_{{"zarno-px4400"}};
  RecordingPresenter presenter_;
  CKestoApp app_;
};

TEST_F(SecondStartTest, ItsPictureJoinsTheRunningInstancesWorkList) {
  ASSERT_TRUE(scheduler_.Started());
  const QString folder = user_.root + "/pictures/holiday\n\"2026\" $(date)";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString name = "beach 1 'ä'.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(folder + '/' + name, fixtures::SolidPicture(160, 120, kPictureColour)));
  ASSERT_TRUE(app_.InitInstance({}));
  CMainFrame& frame = *app_.MainFrame();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.IsLoading(); }, kProgramDeadlineMs));

  EXPECT_EQ(RunSecondStart(folder, name), 0);
  CThumbChain& workList = app_.Document()->m_images.WorkList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return workList.CountVisible() == 1 && !frame.IsLoading(); }, kProgramDeadlineMs));
  EXPECT_EQ(workList.FirstVisible()->path, folder + '/' + name);
  EXPECT_GT(PixelsNear(*frame.ThumbView()->BackBufferImage(), kPictureColour), 1000);

  DuplicateAnswers answers({kDuplicateSkip});
  EXPECT_EQ(RunSecondStart(folder, name), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.questions.size() == 1; }, kProgramDeadlineMs));
  EXPECT_EQ(answers.questions[0], FormatResText(LoadResString(5190), {folder + '/' + name}));
  EXPECT_EQ(workList.CountVisible(), 1);
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

}  // namespace
