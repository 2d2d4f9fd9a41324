// The program itself, ended while the disk that holds its settings is full: the settings file
// it leaves is the one it started with. Runs in a private mount namespace with the virtual
// printer's queues; elsewhere it is skipped, saying why.

#include "tests/install/InstalledProgram.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 60000;

// Waits until some process has read `path` and closed it again.
class ReadWatch {
 public:
  explicit ReadWatch(const QString& path) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE);
  }
  ~ReadWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Wait(const QProcess& process) const {
    const QDeadlineTimer deadline(kTimeoutMs);
    while (process.state() == QProcess::Running && !deadline.hasExpired()) {
      pollfd watched{fd_, POLLIN, 0};
      if (::poll(&watched, 1, 100) > 0) return true;
    }
    return false;
  }

 private:
  int fd_;
};

TEST(SettingsAtExit, AFullDiskLeavesTheSettingsFileTheProgramStartedWith) {
  if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
  const QString home = testenv::MakeTempDir("exit-home");
  const QString settingsFolder = home + "/.local/share/Temp/Vardeno/iniFile";
  const QByteArray before = "[ENVINFO]\nMODE=0\n[LAUNINFO]\nAPPNAME1=Kept\nAPPPATH1=/usr/bin/kept\n";
  testenv::WriteTextFile(settingsFolder + "/Vardeno.ini", before);
  const QString picture = home + "/Pictures/IMG_1.jpg";
  QDir().mkpath(home + "/Pictures");
  ASSERT_TRUE(fixtures::WriteJpeg(picture, fixtures::QuadrantPicture(64, 48)));

  QProcess program;
  program.setProcessEnvironment(installed::UserEnvironment(home, "en_US.UTF-8"));
  const ReadWatch pictureRead(picture);
  program.start(testenv::BuildDir() + "/bin/pictavo", {picture});
  ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
  // The picture named at start is read once the main window holds the work list.
  ASSERT_TRUE(pictureRead.Wait(program)) << program.readAllStandardError().toStdString();

  // The same settings file on a disk that fills up while the program runs.
  ASSERT_EQ(privatemounts::MountTmpfs(settingsFolder, 64), "");
  testenv::WriteTextFile(settingsFolder + "/Vardeno.ini", before);
  ASSERT_TRUE(privatemounts::FillUp(settingsFolder + "/filler"));
  const QDeadlineTimer deadline(kTimeoutMs);
  while (program.state() == QProcess::Running && !deadline.hasExpired()) {
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(500);
  }
  const bool ended = program.state() == QProcess::NotRunning;
  if (!ended) program.kill();
  program.waitForFinished();
  const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
  const QByteArray after = testenv::ReadTextFile(settingsFolder + "/Vardeno.ini");
  const QStringList entries = QDir(settingsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  privatemounts::Unmount(settingsFolder);

  ASSERT_TRUE(ended);
  EXPECT_EQ(after, before);
  EXPECT_EQ(entries, QStringList({"filler", "Vardeno.ini"}));
  // The write was tried, refused and said so.
  EXPECT_TRUE(errors.contains("Vardeno.ini") && errors.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
      << errors.toStdString();
}

}  // namespace
