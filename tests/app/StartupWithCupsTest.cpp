// Start-up against a real scheduler: a private cupsd with the queues a test asks for.
#include "app/KestoApp.h"

#include "app/MessageBox.h"
#include "app/ResString.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

namespace {

// A private scheduler with the maker's and other makers' queues, stopped with the test.
class Scheduler {
 public:
  explicit Scheduler(const QStringList& ppdNames) : folder_(dir_.path()) {
    started_ = Run(QStringList{"start", folder_} + ppdNames);
    if (started_) cupsSetServer((folder_ + "/cups.sock").toUtf8().constData());
  }
  ~Scheduler() {
    if (started_) Run({"stop", folder_});
    cupsSetServer(nullptr);
  }
  bool Started() const { return started_; }

 private:
  static bool Run(const QStringList& arguments) {
    QProcess tool;
    tool.start(PICTAVO_VIRTUAL_PRINTER, arguments);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  }
  QTemporaryDir dir_{QDir::tempPath() + "/pictavo-cups-XXXXXX"};
  QString folder_;
  bool started_ = false;
};

class StartupWithCupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_DATA_HOME", testenv::MakeTempDir("data").toLocal8Bit());
    qputenv("LANG", "en_US.UTF-8");
    SetMessageBoxPresenter(&presenter);
    app.SetExeName(QString("pictavo-cups-%1").arg(QCoreApplication::applicationPid()));
  }
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }
  RecordingPresenter presenter;
  CKestoApp app;
};

TEST_F(StartupWithCupsTest, ChoosesAQueueOfTheMaker) {
  Scheduler scheduler({"brenlow-b24", "zarno-px2400", "zarno-px4400"});
  ASSERT_TRUE(scheduler.Started());
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_TRUE(presenter.texts.isEmpty());
  EXPECT_TRUE(app.m_strPrinterName.startsWith("Zarno")) << app.m_strPrinterName.toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !app.MainFrame()->IsLoading(); }, 20000));
  EXPECT_EQ(app.MainFrame()->PaneText(103), FormatResText(LoadResString(5063), {app.m_strPrinterName}));
}

TEST_F(StartupWithCupsTest, OtherMakersAndOldDriversAreNotEnough) {
  Scheduler scheduler({"brenlow-b24", "zarno-px1800"});
  ASSERT_TRUE(scheduler.Started());
  EXPECT_FALSE(app.InitInstance({}));
  ASSERT_EQ(presenter.texts.size(), 1);
  EXPECT_EQ(presenter.texts[0], LoadResString(5183));
  EXPECT_EQ(app.MainFrame(), nullptr);
}

}  // namespace
