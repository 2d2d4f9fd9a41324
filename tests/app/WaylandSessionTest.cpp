// The real program as a native Wayland client, in a Weston compositor of its own (headless
// backend, no X server anywhere): it comes up to its main window, hands a later start's
// activation on, ends as the session ends it, and keeps in the settings file the window
// positions Wayland never tells a client. Where Weston cannot start, the test says so and skips.
#include "app/SettingsFile.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserEnvironment.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Safety nets only: every wait below ends as soon as its condition holds.
constexpr int kDeadlineMs = 60000;
const QSize kOutputSize(1600, 1200);

using testenv::WaitFor;

// A folder only this user may enter, as Wayland wants its runtime folder.
QString PrivateFolder(const QString& hint) {
  const QString folder = testenv::MakeTempDir(hint);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

// Weston with its headless backend, listening on a socket of its own in `runtime`, its output
// going to `logFile`.
class HeadlessWeston {
 public:
  HeadlessWeston(const QString& runtime, const QString& logFile)
      : socket_(runtime + "/wayland-pictavo-test"), logFile_(logFile) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) environment.remove(name);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(logFile);
    server_.start("weston", {"--backend=headless-backend.so", "--socket=" + QFileInfo(socket_).fileName(), "--no-config",
                             QStringLiteral("--width=%1").arg(kOutputSize.width()),
                             QStringLiteral("--height=%1").arg(kOutputSize.height()), "--idle-time=0"});
    if (!server_.waitForStarted(kDeadlineMs)) {
      failure_ = "weston could not be run: " + server_.errorString();
      return;
    }
    const bool listening = WaitFor([&] {
      server_.waitForFinished(0);
      return QFileInfo(socket_).exists() || server_.state() == QProcess::NotRunning;
    });
    if (!listening || server_.state() == QProcess::NotRunning)
      failure_ = "weston ended without listening: " + QString::fromLocal8Bit(testenv::ReadTextFile(logFile_).right(2000));
  }
  ~HeadlessWeston() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(kDeadlineMs)) server_.kill();
    server_.waitForFinished();
  }
  QString Failure() const { return failure_; }
  QString SocketName() const { return QFileInfo(socket_).fileName(); }

 private:
  QString socket_;
  QString logFile_;
  QString failure_;
  QProcess server_;
};

// What the client's own protocol log (WAYLAND_DEBUG=client) says of its main window, the
// toplevel with the main frame's minimum size of 700 x 500: configured by the compositor and
// given a buffer to show.
class ProtocolLog {
 public:
  explicit ProtocolLog(QString path) : path_(std::move(path)) {}

  bool MainWindowShown() {
    const QList<QByteArray> lines = testenv::ReadTextFile(path_).split('\n');
    for (; read_ < lines.size() - 1; ++read_) Take(QString::fromLatin1(lines[read_]));
    return shown_;
  }

 private:
  void Take(const QString& line) {
    static const QRegularExpression xdgSurface(R"(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))");
    static const QRegularExpression toplevel(R"(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))");
    static const QRegularExpression mainMinimum(R"(-> xdg_toplevel@(\d+)\.set_min_size\(700, 500\))");
    static const QRegularExpression acknowledged(R"(-> xdg_surface@(\d+)\.ack_configure\()");
    static const QRegularExpression attached(R"(-> wl_surface@(\d+)\.attach\(wl_buffer@)");
    QRegularExpressionMatch match;
    if ((match = xdgSurface.match(line)).hasMatch()) {
      surfaceOf_[match.captured(1)] = match.captured(2);
    } else if ((match = toplevel.match(line)).hasMatch()) {
      xdgSurfaceOf_[match.captured(2)] = match.captured(1);
    } else if ((match = mainMinimum.match(line)).hasMatch() && mainXdgSurface_.isEmpty()) {
      mainXdgSurface_ = xdgSurfaceOf_.value(match.captured(1));
    } else if ((match = acknowledged.match(line)).hasMatch() && match.captured(1) == mainXdgSurface_) {
      configured_ = true;
    } else if ((match = attached.match(line)).hasMatch() && configured_ &&
               match.captured(1) == surfaceOf_.value(mainXdgSurface_)) {
      shown_ = true;
    }
  }

  QString path_;
  qsizetype read_ = 0;
  QHash<QString, QString> surfaceOf_, xdgSurfaceOf_;
  QString mainXdgSurface_;
  bool configured_ = false;
  bool shown_ = false;
};

struct User {
  QString home;
  QString runtime;
  QString SettingsFile() const { return home + "/.local/share/Temp/Vardeno/iniFile/Vardeno.ini"; }
  QProcessEnvironment Environment(const QString& waylandDisplay) const {
    QProcessEnvironment environment =
        testenv::UserEnvironment(home, runtime, QStringLiteral(PICTAVO_VIRTUAL_PRINTER_DIR "/cups.sock"));
    // No X server to fall back on.
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_SOCKET", "XDG_ACTIVATION_TOKEN"}) environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("WAYLAND_DISPLAY", waylandDisplay);
    return environment;
  }
};

// Where the main window was last seen in an X11 session of the same screen size.
const WindowPlacementRecord kLastKnown{{123, 77, 1023, 677}, kWindowStateNormal, kOutputSize.width(), kOutputSize.height()};

TEST(WaylandSessionTest, TheProgramRunsToItsMainWindowAsANativeClientAndKeepsTheLastKnownPositions) {
  const User user{testenv::MakeTempDir("wayland-home"), PrivateFolder("wayland-runtime")};
  const HeadlessWeston weston(user.runtime, user.home + "/weston.log");
  if (!weston.Failure().isEmpty()) GTEST_SKIP() << "Weston's headless backend cannot start here: " << weston.Failure().toStdString();

  AppSettings settings;
  ApplyDefaultSettings(&settings);
  settings.mainWindow = kLastKnown;
  QDir().mkpath(QFileInfo(user.SettingsFile()).absolutePath());
  ASSERT_TRUE(WriteSettingsFile(user.SettingsFile(), settings));

  const QString log = user.home + "/protocol.log";
  QProcess program;
  QProcessEnvironment environment = user.Environment(weston.SocketName());
  environment.insert("WAYLAND_DEBUG", "client");
  environment.insert("XDG_ACTIVATION_TOKEN", "weston-first-start-token");
  program.setProcessEnvironment(environment);
  program.setStandardOutputFile(user.home + "/output.log");
  program.setStandardErrorFile(log);
  program.start(testenv::BuildDir() + "/bin/pictavo", {});
  ASSERT_TRUE(program.waitForStarted(kDeadlineMs));
  ProtocolLog protocol(log);
  WaitFor([&] {
    program.waitForFinished(0);
    return protocol.MainWindowShown() || program.state() == QProcess::NotRunning;
  });
  ASSERT_TRUE(protocol.MainWindowShown())
      << testenv::ReadTextFile(user.home + "/output.log").toStdString();

  // A later start the desktop gave a token hands it over with its request and ends well.
  QProcess later;
  QProcessEnvironment laterEnvironment = user.Environment(weston.SocketName());
  laterEnvironment.insert("XDG_ACTIVATION_TOKEN", "weston-test-token");
  later.setProcessEnvironment(laterEnvironment);
  later.start(testenv::BuildDir() + "/bin/pictavo", {});
  ASSERT_TRUE(later.waitForFinished(kDeadlineMs));
  EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();

  ::kill(pid_t(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(kDeadlineMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  AppSettings written;
  ASSERT_TRUE(ReadSettingsFile(user.SettingsFile(), &written));
  EXPECT_EQ(written.mainWindow, kLastKnown) << written.mainWindow.rect.left << "," << written.mainWindow.rect.top << ","
                                            << written.mainWindow.rect.right << "," << written.mainWindow.rect.bottom;
}

}  // namespace
