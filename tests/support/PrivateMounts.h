#pragma once

// Small file systems a test mounts itself: only inside the private user and mount namespace its
// ctest entry runs it in (`unshare -rm`, which says so through PICTAVO_PRIVATE_MOUNTS), never in
// the caller's own namespace, even where that would be allowed. There, permission bits stop
// nothing (the test is root), so full and read-only mounts are the way to make writes fail.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace privatemounts {

// Whether this process may mount; a test skips with kSkipReason when it may not.
inline bool Allowed() { return qEnvironmentVariable("PICTAVO_PRIVATE_MOUNTS") == "1"; }
inline constexpr const char* kSkipReason =
    "needs a private mount namespace (the ctest entry runs it under unshare -rm)";

// The system's reason for a failed call; empty when it succeeded.
inline std::string Outcome(int result) { return result == 0 ? std::string() : std::strerror(errno); }

// A tmpfs of `kilobytes` on the existing folder `point`, read-only when asked.
inline std::string MountTmpfs(const QString& point, int kilobytes, bool readOnly = false) {
  const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
  const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  return Outcome(::mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", flags, options.constData()));
}

// The mount on `point` made read-only, keeping what it holds.
inline std::string RemountReadOnly(const QString& point) {
  return Outcome(::mount(nullptr, QFile::encodeName(point).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr));
}

inline void Unmount(const QString& point) { ::umount(QFile::encodeName(point).constData()); }

// A new file at `path` that takes every byte its file system has left; false when the file
// could not be made or the disk never said it was full.
inline bool FillUp(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const char block[4096] = {};
  ssize_t written;
  while ((written = ::write(fd, block, sizeof block)) > 0) {
  }
  const bool full = written < 0 && errno == ENOSPC;
  return ::close(fd) == 0 && full;
}

}  // namespace privatemounts
