#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What one run of the recording program saw.
struct LaunchRecord {
  QList<QByteArray> argv;
  QByteArray cwd;
  QList<int> descriptors;
  qint64 pid = 0, processGroup = 0, session = 0;
  QByteArray stdinTarget;
};

// The recording program (tests/support/ArgvRecorder.c) with a fresh record folder of its own;
// the folder reaches the program through the environment every child inherits.
class LaunchRecorder {
 public:
  LaunchRecorder();

  // Copies the program to `path` (made executable) and returns `path`.
  QString InstallAs(const QString& path) const;
  // The next run that has finished recording, in the order the runs finished; nothing when none
  // finishes within `timeoutMs`.
  std::optional<LaunchRecord> NextRun(int timeoutMs = 10000);
  // Finished runs not yet taken by NextRun.
  int PendingRuns() const;

 private:
  QString folder_;
  QStringList taken_;
};

// Waits (running the event loop) until `done` or the time is up; whether `done` held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Whether process `pid` is gone, reaped (a zombie still answers).
bool ProcessGone(qint64 pid);
