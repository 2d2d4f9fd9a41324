/*
 * Collects what runs of the recording program leave in a record folder. The constructor publishes
 * that folder in the environment, so the recorder must exist before the child that inherits it
 * starts. NextRun polls for a .done file and then reads the run's own folder beside it. taken_ is
 * what keeps a run from being handed out twice.
 */
#include "tests/support/LaunchRecorder.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <algorithm>
#include <csignal>

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LaunchRecord ReadRun(const QString& folder) {
  LaunchRecord record;
  record.argv = ReadBytes(folder + "/argv").split('\0');
  // An unreadable argv file splits into one empty piece, so this also turns it into an empty list.
  if (!record.argv.isEmpty()) record.argv.removeLast();  // after the last NUL
  record.cwd = ReadBytes(folder + "/cwd");
  for (const QByteArray& line : ReadBytes(folder + "/fds").split('\n'))
    if (!line.isEmpty()) record.descriptors.append(line.toInt());
  std::sort(record.descriptors.begin(), record.descriptors.end());
  const QList<QByteArray> ids = ReadBytes(folder + "/ids").split(' ');
  if (ids.size() == 3) {
    record.pid = ids[0].toLongLong();
    record.processGroup = ids[1].toLongLong();
    record.session = ids[2].toLongLong();
  }
  record.stdinTarget = ReadBytes(folder + "/stdin");
  return record;
}

}  // namespace

LaunchRecorder::LaunchRecorder() : folder_(testenv::MakeTempDir("launch-record")) {
  qputenv("PICTAVO_RECORD_DIR", QFile::encodeName(folder_));
}

QString LaunchRecorder::InstallAs(const QString& path) const {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QFile::copy refuses to overwrite, so an earlier file has to go first.
  QFile::remove(path);
  QFile::copy(testenv::BuildDir() + "/bin/pictavo_argv_recorder", path);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

int LaunchRecorder::PendingRuns() const {
  return static_cast<int>(QDir(folder_).entryList({"*.done"}, QDir::Files).size() - taken_.size());
}

std::optional<LaunchRecord> LaunchRecorder::NextRun(int timeoutMs) {
  QString next;
  const bool found = WaitUntil(
      [&] {
        // QDir::Time puts the newest first; reversed, the oldest finished run comes first.
        for (const QString& done : QDir(folder_).entryList({"*.done"}, QDir::Files, QDir::Time | QDir::Reversed)) {
          if (!taken_.contains(done)) {
            next = done;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  if (!found) return std::nullopt;
  taken_.append(next);
  // Without the five characters of ".done", the marker's name is the run's folder: "7.done" gives
  // "7".
  return ReadRun(folder_ + "/" + next.chopped(5));
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) { return QTest::qWaitFor(done, timeoutMs); }

// Signal 0 only probes. A process that may not be signalled fails with EPERM and still exists, so
// ESRCH alone counts.
bool ProcessGone(qint64 pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }
