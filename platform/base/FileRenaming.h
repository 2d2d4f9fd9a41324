#pragma once

// Writing a file whole or not at all: it is written under a fresh name beside its final one
// and renamed into place. Both steps go through file descriptors and flags that never follow
// a link someone put in the way.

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
    const int fd = ::open(QFile::encodeName(created).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the file behind `fd` the permission bits of the regular file at `path`, so a file
// written over it keeps them (a private picture stays private); with no regular file there it
// stays as created. 0 or an errno value.
inline int KeepModeOf(int fd, const QString& path) {
  struct stat existing {};
  if (::lstat(QFile::encodeName(path).constData(), &existing) != 0 || !S_ISREG(existing.st_mode)) return 0;
  return ::fchmod(fd, existing.st_mode & 07777) == 0 ? 0 : errno;
}

// Renames `from` to `to`. With `replace` false an existing entry at `to` (file, folder or
// link, dangling or not) is left alone and the rename fails with EEXIST. 0 or an errno value.
inline int Rename(const QString& from, const QString& to, bool replace) {
  const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
  if (replace) return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the no-replace rename: a hard link fails on any existing entry too.
  if (::link(source.constData(), target.constData()) != 0) return errno;
  ::unlink(source.constData());
  return 0;
}

// The system's text for an errno value.
inline QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace file_renaming
