#include "tests/support/ProgramRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace testenv {

namespace {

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
    return ok && (mask & (1ULL << (SIGTERM - 1))) != 0;
  }
  return false;
}

}  // namespace

ProgramRun StartAndEnd(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       const QProcessEnvironment& environment, int linger) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  ProgramRun run;
  if (!process.waitForStarted(kStartTimeoutMs)) return run;
  run.started = true;
  const QDeadlineTimer deadline(kStartTimeoutMs);
  while (process.state() == QProcess::Running && !CatchesTermination(process.processId()) && !deadline.hasExpired())
    process.waitForFinished(10);
  if (linger > 0) process.waitForFinished(linger);
  run.stillRunning = process.state() == QProcess::Running;
  // Asked again until it ends: a signal that arrives while start-up still runs is taken by the
  // first event loop, which may be one before the window or the message.
  const QDeadlineTimer endDeadline(kStartTimeoutMs);
  while (process.state() == QProcess::Running && !endDeadline.hasExpired()) {
    ::kill(pid_t(process.processId()), SIGTERM);
    process.waitForFinished(kSignalRepeatMs);
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.endedNormally = process.exitStatus() == QProcess::NormalExit;
  run.exitCode = process.exitCode();
  return run;
}

}  // namespace testenv
