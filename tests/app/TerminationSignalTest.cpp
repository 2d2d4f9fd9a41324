// A termination signal ends the real program at once, whatever it shows, as a confirmed close
// ends it: the settings are written. The program runs on a virtual X display of its own and is
// driven with real keys (xdotool), so its dialogs are real modal ones with loops of their own.
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserEnvironment.h"
#include "tests/support/WaitFor.h"
#include "tools/fixtures/Fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Safety nets only: every wait below ends as soon as its condition holds.
constexpr int kDeadlineMs = 60000;
constexpr int kRetryMs = 2000;
constexpr int kPollMs = 50;
// The main window is never smaller than this; the splash window is.
constexpr int kMainWindowMinimumWidth = 700;

using testenv::WaitFor;

// Xvfb on a display number it finds free itself (-displayfd), so parallel tests never meet.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QByteArray number;
    WaitFor([&] {
      server_.waitForReadyRead(kPollMs);
      number += server_.readAllStandardOutput();
      return number.contains('\n') || server_.state() == QProcess::NotRunning;
    });
    if (number.contains('\n')) name_ = ':' + QString::fromLatin1(number.trimmed());
  }
  ~VirtualDisplay() {
    server_.terminate();
    server_.waitForFinished();
  }
  QString Name() const { return name_; }

 private:
  QProcess server_;
  QString name_;
};

struct Ending {
  bool ended = false;  // by itself, before the deadline, not by a crash
  int exitCode = -1;
};

// The program as a user starts it with one picture: a private home and runtime folder, the
// virtual printer's scheduler, English menus (their access keys drive it).
class Program {
 public:
  Program(const QString& display, const QString& home, const QStringList& arguments) : display_(display) {
    const QString runtime = home + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment =
        testenv::UserEnvironment(home, runtime, QStringLiteral(PICTAVO_VIRTUAL_PRINTER_DIR "/cups.sock"));
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(testenv::BuildDir() + "/bin/pictavo", arguments);
    process_.waitForStarted(kDeadlineMs);
  }
  ~Program() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }

  // Without an event loop of ours, only a wait lets the process object see that it ended.
  bool Running() { return !process_.waitForFinished(0) && process_.state() == QProcess::Running; }

  // The first window at least `minimumWidth` wide; the windows that open later are kept in
  // the order they opened.
  bool WaitForWindow(int minimumWidth) {
    return WaitFor([&] {
      for (const QString& window : VisibleWindows())
        if (Width(window) >= minimumWidth) opened_ = {window};
      return !opened_.isEmpty() || !Running();
    }) && Running();
  }

  // Keys for the window that opened last; then waits until `windowsAfter` windows are up. Keys
  // that should open a window are sent again while none opens: a command is off while a list
  // still loads.
  bool Press(const QString& keys, int windowsAfter) {
    const int before = int(opened_.size());
    const QDeadlineTimer deadline(kDeadlineMs);
    do {
      Xdo({"windowfocus", "--sync", opened_.last()});
      Xdo(QStringList{"key", "--delay", "100"} + keys.split(' '));
      if (WaitFor([&] { return int(VisibleWindows().size()) == windowsAfter || !Running(); }, kRetryMs)) break;
    } while (windowsAfter > before && !deadline.hasExpired());
    const QStringList visible = VisibleWindows();
    opened_.removeIf([&](const QString& window) { return !visible.contains(window); });
    for (const QString& window : visible)
      if (!opened_.contains(window)) opened_.append(window);
    return Running() && int(opened_.size()) == windowsAfter;
  }

  Ending EndWith(int signal) {
    ::kill(pid_t(process_.processId()), signal);
    Ending ending;
    ending.ended = process_.waitForFinished(kDeadlineMs) && process_.exitStatus() == QProcess::NormalExit;
    ending.exitCode = process_.exitCode();
    return ending;
  }

 private:
  QString Xdo(const QStringList& arguments) const {
    QProcess xdo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    xdo.setProcessEnvironment(environment);
    xdo.start("xdotool", arguments);
    xdo.waitForFinished(kDeadlineMs);
    return QString::fromLatin1(xdo.readAllStandardOutput());
  }
  QStringList VisibleWindows() {
    return Xdo({"search", "--onlyvisible", "--pid", QString::number(process_.processId())})
        .split('\n', Qt::SkipEmptyParts);
  }
  int Width(const QString& window) const {
    for (const QString& line : Xdo({"getwindowgeometry", "--shell", window}).split('\n'))
      if (line.startsWith("WIDTH=")) return line.mid(6).toInt();
    return 0;
  }

  QString display_;
  QProcess process_;
  QStringList opened_;
};

QString SettingsFile(const QString& home) { return home + "/.local/share/Temp/Vardeno/iniFile/Vardeno.ini"; }

struct Step {
  QString keys;
  int windowsAfter;
};

// The preview of the work list's picture turns it, so closing would ask about the turn.
const std::vector<Step> kTurnInThePreview = {
    {"alt+e a alt+i e", 2},  // Select All, Image > Preview
    {"ctrl+r", 2},           // turned once
};
const Step kClosePreview = {"alt+f c", 1};

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

struct SignalCase {
  const char* name;
  int signal;
  std::vector<Step> steps;
};

class TerminationSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignalTest, EndsAtOnceWithTheSettingsWritten) {
  const VirtualDisplay display;
  ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
  const QString home = testenv::MakeTempDir("home");
  const QString picture = home + "/pictures/turned.jpg";
  QDir().mkpath(home + "/pictures");
  ASSERT_TRUE(fixtures::WriteJpeg(picture, fixtures::QuadrantPicture(640, 480)));

  Program program(display.Name(), home, {picture});
  ASSERT_TRUE(program.WaitForWindow(kMainWindowMinimumWidth));
  for (const Step& step : GetParam().steps) ASSERT_TRUE(program.Press(step.keys, step.windowsAfter)) << step.keys.toStdString();
  ASSERT_FALSE(QFile::exists(SettingsFile(home)));

  const Ending ending = program.EndWith(GetParam().signal);
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.exitCode, 0);
  EXPECT_TRUE(testenv::ReadTextFile(SettingsFile(home)).contains("[VIEWINFO]"));
}

INSTANTIATE_TEST_SUITE_P(
    WhateverIsOpen, TerminationSignalTest,
    ::testing::Values(SignalCase{"TurnedPicture", SIGTERM, Then(kTurnInThePreview, {kClosePreview})},
                      SignalCase{"PreviewOpen", SIGINT, kTurnInThePreview},
                      SignalCase{"AboutBoxOpen", SIGHUP, Then(kTurnInThePreview, {kClosePreview, {"alt+h a", 2}})},
                      SignalCase{"PrintDialogOpen", SIGTERM, Then(kTurnInThePreview, {kClosePreview, {"ctrl+p", 2}})}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A start-up failure waits on its message for the user; a signal does not wait, and the failed
// start stays a failure that writes no settings.
TEST(TerminationSignalAtStartup, EndsTheStartupMessageAtOnce) {
  const VirtualDisplay display;
  ASSERT_FALSE(display.Name().isEmpty()) << "Xvfb did not start";
  const QString home = testenv::MakeTempDir("home");
  const QString notAnImage = home + "/pictures/drawing.png";
  testenv::WriteTextFile(notAnImage, "not a picture this program shows");

  Program program(display.Name(), home, {notAnImage});
  ASSERT_TRUE(program.WaitForWindow(1));  // the message, before any other window
  const Ending ending = program.EndWith(SIGTERM);
  EXPECT_TRUE(ending.ended);
  EXPECT_NE(ending.exitCode, 0);
  EXPECT_FALSE(QFile::exists(SettingsFile(home)));
}

}  // namespace
