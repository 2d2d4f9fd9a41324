/*
 * Installs the build with cmake and runs programs as child processes for the installation tests.
 * RunTool runs a tool to its end and collects its output, and Install is built on it. StartAndEnd
 * takes a long-running program through its start, an optional wait and SIGTERM, using
 * CatchesTermination to learn when the signal may be sent. UserEnvironment and SettingsFile belong
 * together: given the same home, the settings path lies below the data folder which that
 * environment sets.
 */
#include "tests/install/InstalledProgram.h"

#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace installed {

namespace {

constexpr int kToolTimeoutMs = 180000;
constexpr int kStartTimeoutMs = 60000;
constexpr int kSignalRepeatMs = 500;

// Whether process `pid` has installed its own handler for SIGTERM (the SigCgt mask of /proc).
bool CatchesTermination(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    // The mask is hexadecimal, with bit n - 1 standing for signal n: SIGTERM is 15, so bit 14
    // (0x4000) is tested. A mask that does not parse counts as not caught.
    return ok && (mask & (1ULL << (SIGTERM - 1))) != 0;
  }
  return false;
}

}  // namespace

ToolResult RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  ToolResult result;
  // A tool that cannot start, overruns its time or crashes leaves `finished` false, so callers
  // test it before they look at the exit code.
  result.finished = process.waitForFinished(kToolTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.output = QString::fromLocal8Bit(process.readAll());
  if (!result.finished) process.kill();
  return result;
}

bool Install(const QString& prefix, QStringList* files) {
  const QString build = testenv::BuildDir();
  const ToolResult install = RunTool(QStringLiteral("cmake"), {"--install", build, "--prefix", prefix});
  if (!install.finished || install.exitCode != 0) {
    std::fprintf(stderr, "cmake --install failed:\n%s\n", qPrintable(install.output));
    return false;
  }
  // cmake writes this manifest anew in the build folder at each installation, so it is read right
  // away, while it still describes `prefix`.
  QFile manifest(build + "/install_manifest.txt");
  if (!manifest.open(QIODevice::ReadOnly)) return false;
  // Cleared only here, so a failed installation leaves the caller's list as it was.
  files->clear();
  for (const QByteArray& line : manifest.readAll().split('\n'))
    if (!line.isEmpty()) files->append(QString::fromUtf8(line));
  return true;
}

QProcessEnvironment UserEnvironment(const QString& home, const QString& locale) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString runtime = home + "/runtime";
  QDir().mkpath(runtime);
  // The XDG base directory rules want a runtime folder that only its owner can use, mode 0700.
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.insert("HOME", home);
  environment.insert("XDG_DATA_HOME", home + "/.local/share");
  environment.insert("XDG_CONFIG_HOME", home + "/.config");
  environment.insert("XDG_CACHE_HOME", home + "/.cache");
  environment.insert("XDG_RUNTIME_DIR", runtime);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("CUPS_SERVER", QStringLiteral(PICTAVO_VIRTUAL_PRINTER_DIR "/cups.sock"));
  environment.insert("LANG", locale);
  // Both variables take precedence over LANG, so a value inherited from the tester's session would
  // hide `locale`.
  environment.remove("LC_ALL");
  environment.remove("LC_MESSAGES");
  return environment;
}

QString SettingsFile(const QString& home) { return home + "/.local/share/Temp/Vardeno/iniFile/Vardeno.ini"; }

Start StartAndEnd(const QString& program, const QString& workingFolder, const QProcessEnvironment& environment,
                  int linger) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, {});
  Start start;
  if (!process.waitForStarted(kStartTimeoutMs)) return start;
  const QDeadlineTimer deadline(kStartTimeoutMs);
  // Before the handler is in place, SIGTERM would kill the process by its default action and the
  // run would look like a crash.
  while (process.state() == QProcess::Running && !CatchesTermination(process.processId()) && !deadline.hasExpired())
    QThread::msleep(10);
  start.started = process.state() == QProcess::Running && CatchesTermination(process.processId());
  if (!start.started) {
    process.kill();
    process.waitForFinished();
    return start;
  }
  // Returns early if the program ends by itself, and then `stillRunning` becomes false.
  if (linger > 0) process.waitForFinished(linger);
  start.stillRunning = process.state() == QProcess::Running;
  // Asked again until it ends: a signal that arrives while start-up still runs is taken by the
  // first event loop, which may be one before the window or the message.
  const QDeadlineTimer endDeadline(kStartTimeoutMs);
  while (process.state() == QProcess::Running && !endDeadline.hasExpired()) {
    ::kill(pid_t(process.processId()), SIGTERM);
    process.waitForFinished(kSignalRepeatMs);
  }
  // A program that outlasts every signal is killed; `started` stays true, but `endedNormally`
  // stays false and the exit code -1.
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    return start;
  }
  start.endedNormally = process.exitStatus() == QProcess::NormalExit;
  start.exitCode = process.exitCode();
  return start;
}

}  // namespace installed
