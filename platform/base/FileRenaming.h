#pragma once

// Writing a file whole or not at all: it is written under a fresh name beside its final one
// and renamed into place. Both steps go through file descriptors and flags that never follow
// a link someone put in the way.

#include "platform/base/NativeName.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace file_renaming {

// A new empty file at `path` opened with `access` (O_WRONLY or O_RDWR): created exclusively, so
// that nothing already there, a link to elsewhere above all, is ever opened or followed; `mode`
// less the umask. The descriptor, or -1 with errno set.
inline int CreateExclusively(const QString& path, int access, mode_t mode) {
  return ::open(NativeName(path).constData(), access | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
}

// A new empty file in `path`'s folder, named after it and hidden ("." + name + random
// suffix), created exclusively with mode 0666 less the umask. Its name goes to `created`;
// -1 with errno set when none can be made.
inline int CreateBeside(const QString& path, QString& created) {
  const int slash = int(path.lastIndexOf('/'));
  const QString folder = slash >= 0 ? path.left(slash + 1) : QString();
  const QString name = path.mid(slash + 1);
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = folder + "." + name + "." + QString::number(entropy(), 36) + ".part";
    const int fd = CreateExclusively(created, O_RDWR, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the file behind `fd` the permission bits of the regular file at `path`, so a file
// written over it keeps them (a private picture stays private); with no regular file there it
// stays as created. 0 or an errno value.
inline int KeepModeOf(int fd, const QString& path) {
  struct stat existing {};
  if (::lstat(NativeName(path).constData(), &existing) != 0 || !S_ISREG(existing.st_mode)) return 0;
  return ::fchmod(fd, existing.st_mode & 07777) == 0 ? 0 : errno;
}

// Renames `from` to `to`. With `replace` false an existing entry at `to` (file, folder or
// link, dangling or not) is left alone and the rename fails with EEXIST. 0 or an errno value.
inline int Rename(const QString& from, const QString& to, bool replace) {
  const QByteArray source = NativeName(from), target = NativeName(to);
  if (replace) return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the no-replace rename: a hard link fails on any existing entry too.
  if (::link(source.constData(), target.constData()) != 0) return errno;
  ::unlink(source.constData());
  return 0;
}

// Writes all `size` bytes, again after an interruption. 0 or an errno value.
inline int WriteAll(int fd, const char* data, qint64 size) {
  for (qint64 written = 0; written < size;) {
    const ssize_t step = ::write(fd, data + written, size_t(size - written));
    if (step < 0 && errno == EINTR) continue;
    if (step < 0) return errno;
    if (step == 0) return EIO;
    written += step;
  }
  return 0;
}

// Puts the folder that holds `path` on disk, so that a rename in it survives a crash. 0 or an
// errno value; a file system that cannot sync folders counts as done.
inline int SyncFolderOf(const QString& path) {
  const int slash = int(path.lastIndexOf('/'));
  const QString folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
  const int fd = ::open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

// Ends the writing of the fresh file `temporary` behind `fd` (which is closed) and puts it at
// `path`: only once its bytes are on disk, since a buffered write the disk refused shows only
// now, and a rename before that could publish an empty file after a crash. When that fails the
// fresh file goes and `path` is as it was; when only the folder's sync fails afterwards, the new
// file is in place but may not outlive a crash. 0 or an errno value.
inline int Publish(int fd, const QString& temporary, const QString& path, bool replace) {
  int error = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) error = Rename(temporary, path, replace);
  if (error) {
    ::unlink(NativeName(temporary).constData());
    return error;
  }
  return SyncFolderOf(path);
}

// Replaces the file at `path` by `content`, whole or not at all: written beside it with its
// permission bits, then published. When a write, the sync or the rename fails, `path` stays
// byte for byte as it was and nothing is left beside it. 0 or an errno value.
inline int ReplaceFileWith(const QString& path, const QByteArray& content) {
  QString temporary;
  const int fd = CreateBeside(path, temporary);
  if (fd < 0) return errno;
  int error = WriteAll(fd, content.constData(), content.size());
  if (!error) error = KeepModeOf(fd, path);
  if (error) {
    ::close(fd);
    ::unlink(NativeName(temporary).constData());
    return error;
  }
  return Publish(fd, temporary, path, true);
}

// The system's text for an errno value.
inline QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace file_renaming
