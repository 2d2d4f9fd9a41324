/*
 * Drives OpenHelpFile and checks which of three things follows: the page's URL goes to the
 * desktop, the program's own text window shows it, or a message appears. The presenter collects
 * message texts and a UrlRecorder collects the URLs, so no real browser or dialog is involved.
 * What the desktop can open is decided by handler entries, which one test installs for itself and
 * another varies by starting this same program again with a different environment. Resources have
 * to be current before the help is opened, because window titles and messages are looked up in
 * them.
 */
#include "app/ErrorReport.h"
#include "app/HelpFile.h"
#include "app/MessageBox.h"
#include "app/ResString.h"
#include "platform/help/HtmlHelp.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/HtmlHandlerEntry.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UrlRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected titles and messages are read from the English library, so the tests cannot go
    // on without it.
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&presenter_);
  }
  // Runs before presenter_ is destroyed, so no pointer to it stays registered. Deleting the window
  // is harmless when none was opened, since delete accepts null.
  void TearDown() override {
    delete OwnPageWindow();
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  RecordingPresenter presenter_;
};

TEST_F(HelpFileTest, TheLanguageFileOrElseTheEnglishOneIsHandedToTheDesktop) {
  const HtmlHandlerInstalled handler;
  // Without a visible handler the help would go to the program's own window, and the recorder
  // would stay empty for the wrong reason.
  ASSERT_TRUE(handler.Seen());
  UrlRecorder recorder;
  const QString folder = testenv::MakeTempDir("help");
  testenv::WriteTextFile(folder + "/Vardeno409.html", "<html lang=\"en\"></html>");
  testenv::WriteTextFile(folder + "/Vardeno40C.html", "<html lang=\"fr\"></html>");
  struct Case {
    QString asked;
    QString opened;
  };
  // There is no file for 411 in the folder, so the request for Vardeno411.html has to open
  // Vardeno409.html.
  for (const Case& test : {Case{"Vardeno409.html", "Vardeno409.html"}, Case{"Vardeno40C.html", "Vardeno40C.html"},
                           Case{"Vardeno411.html", "Vardeno409.html"}}) {
    // One recorder serves all the cases, so the URL of the case before must be dropped or the
    // count below would be 2.
    recorder.urls.clear();
    OpenHelpFile(folder + "/" + test.asked);
    ASSERT_EQ(recorder.urls.size(), 1) << test.asked.toStdString();
    EXPECT_EQ(recorder.urls[0], QUrl::fromLocalFile(folder + "/" + test.opened));
  }
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(HelpFileTest, WithoutBothFilesErrorEightIsShownAndNothingOpened) {
  UrlRecorder recorder;
  const QString folder = testenv::MakeTempDir("nohelp");
  // The French file is a decoy: the fallback goes to the English file alone, not to whichever
  // language happens to be there.
  testenv::WriteTextFile(folder + "/Vardeno40C.html", "only French");
  OpenHelpFile(folder + "/Vardeno411.html");
  EXPECT_TRUE(recorder.urls.isEmpty());
  // Exactly one message is expected, and the check also guards the index on the next line.
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_EQ(presenter_.texts[0], LoadResString(5018));
}

TEST_F(HelpFileTest, WhenTheDesktopCannotOpenHtmlOurOwnWindowShowsTheFile) {
  // No handler: the offscreen desktop opens nothing.
  const QString help = HelpFilePathFor("409");
  // This is the real help file of the build, not a sample, so the test depends on it being in
  // place.
  ASSERT_TRUE(QFile::exists(help)) << help.toStdString();
  OpenHelpFile(help);
  QTextBrowser* window = OwnPageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), LoadResString(kAppTitleStringId));
  EXPECT_EQ(window->source(), QUrl::fromLocalFile(help));
  // The text is taken from the laid out document, which shows that the page was loaded and not
  // merely named as the source.
  EXPECT_TRUE(window->toPlainText().contains("Getting started"));
}

// The desktop's list of programs is read once per process: each desktop is tried in a run of
// this test program of its own, whose system data folders are a private folder with or without
// a program for web pages (and whose own data folder is fresh and empty).
TEST_F(HelpFileTest, TheHelpGoesToTheDesktopOnlyWhenAProgramThereOpensWebPages) {
  for (const bool withProgram : {true, false}) {
    const QString dataDirs = testenv::MakeTempDir(withProgram ? "with-browser" : "without-browser");
    if (withProgram) testenv::WriteHtmlHandlerEntry(dataDirs);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_DIRS", dataDirs);
    // Tells the child process which of the two outcomes it has to check for.
    environment.insert("PICTAVO_TEST_EXPECT", withProgram ? "desktop" : "own window");
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The child test carries the DISABLED_ prefix to keep it out of normal runs, so it needs the
    // extra flag besides a filter with its full name.
    run.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=HelpInOneDesktop.DISABLED_OpensWhereExpected"});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << withProgram << "\n" << output.toStdString();
    // The exit code is not enough: by default a run whose filter matches no test also ends with 0.
    // The summary line proves that the one test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  }
}

// Run only by the test above, in a process of its own.
TEST(HelpInOneDesktop, DISABLED_OpensWhereExpected) {
  // This test has no fixture, so it does the same set-up by hand and undoes it at the end.
  SetCurrentResources(ResourceLibrary::Load("409"));
  RecordingPresenter presenter;
  SetMessageBoxPresenter(&presenter);
  UrlRecorder recorder;
  const QString help = HelpFilePathFor("409");
  OpenHelpFile(help);
  const QUrl page = QUrl::fromLocalFile(help);
  // Any value other than "desktop" is taken to expect the program's own window.
  if (qEnvironmentVariable("PICTAVO_TEST_EXPECT") == "desktop") {
    EXPECT_EQ(recorder.urls, QList<QUrl>{page});
    EXPECT_EQ(OwnPageWindow(), nullptr);
  } else {
    EXPECT_TRUE(recorder.urls.isEmpty());
    ASSERT_NE(OwnPageWindow(), nullptr);
    EXPECT_TRUE(OwnPageWindow()->isVisible());
    EXPECT_EQ(OwnPageWindow()->source(), page);
  }
  EXPECT_TRUE(presenter.texts.isEmpty());
  delete OwnPageWindow();
  // The presenter is a local variable, so it is unregistered before the function returns.
  SetMessageBoxPresenter(nullptr);
  SetCurrentResources(nullptr);
}

}  // namespace
