// Start-up against a real scheduler: a private cupsd with the queues a test asks for.
#include "app/root/KestoApp.h"

#include "app/MessageBox.h"
#include "app/ResString.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/app/PrivateScheduler.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StartupWithCupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_DATA_HOME", testenv::MakeTempDir("data").toLocal8Bit());
    qputenv("LANG", "en_US.UTF-8");
    // Message texts shown from here on can be read back from presenter.texts.
    SetMessageBoxPresenter(&presenter);
    app.SetExeName(QString("pictavo-cups-%1").arg(QCoreApplication::applicationPid()));
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while
    // presenter still exists.
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }
  RecordingPresenter presenter;
  CKestoApp app;
};

TEST_F(StartupWithCupsTest, ChoosesAQueueOfTheMaker) {
  // Must be up before InitInstance, which settles the printer; as a local it is gone before
  // TearDown runs.
  PrivateScheduler scheduler({"brenlow-b24", "zarno-px2400", "zarno-px4400"});
  ASSERT_TRUE(scheduler.Started());
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_TRUE(presenter.texts.isEmpty());
  // Either zarno queue passes. The match is case-sensitive, so a raw queue name such as
  // zarno-px2400 would fail.
  EXPECT_TRUE(app.m_strPrinterName.startsWith("Zarno")) << app.m_strPrinterName.toStdString();
  // Loading can outlast InitInstance; qWaitFor keeps processing events, for up to 20 seconds,
  // before the pane is read.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !app.MainFrame()->IsLoading(); }, 20000));
  EXPECT_EQ(app.MainFrame()->PaneText(103), FormatResText(LoadResString(5063), {app.m_strPrinterName}));
}

TEST_F(StartupWithCupsTest, OtherMakersAndOldDriversAreNotEnough) {
  // The px1800 queue shares its maker with the accepted ones, so the model must decide.
  PrivateScheduler scheduler({"brenlow-b24", "zarno-px1800"});
  ASSERT_TRUE(scheduler.Started());
  EXPECT_FALSE(app.InitInstance({}));
  ASSERT_EQ(presenter.texts.size(), 1);
  EXPECT_EQ(presenter.texts[0], LoadResString(5183));
  EXPECT_EQ(app.MainFrame(), nullptr);
}

}  // namespace
