/*
 * Wraps POSIX file calls and reports failure through error codes, empty optionals or false. The
 * functions differ on links: those built on stat judge what a link leads to, while the entry
 * functions look at the link itself. Entry functions take raw bytes and the others encode a
 * QString first, so an entry whose name does not survive decoding can still be handled.
 */
#include "platform/shell/FileSystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int ErrorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return kErrorAccessDenied;
    // Everything else lands here, a full disk included.
    default: return kErrorPathNotFound;
  }
}

bool IsDirectory(const QByteArray& path) {
  struct stat info {};
  return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int CreateFolderWithParents(const QString& path, unsigned mode) {
  if (path.isEmpty()) return kErrorPathNotFound;
  const QByteArray target = QFile::encodeName(path);
  if (IsDirectory(target)) return kErrorAlreadyExists;
  // Starting at 1 skips the root slash: "/a/b/c" tries "/a", "/a/b" and then, with no slash left,
  // the whole path.
  for (qsizetype slash = path.indexOf('/', 1); ; slash = path.indexOf('/', slash + 1)) {
    const QByteArray part = QFile::encodeName(slash < 0 ? path : path.left(slash));
    // EEXIST is let through because another process may have made the folder since the check. If a
    // file has the name instead, a later step or the final test fails.
    if (!part.isEmpty() && !IsDirectory(part) && ::mkdir(part.constData(), mode) != 0 && errno != EEXIST)
      return ErrorFromErrno(errno);
    if (slash < 0) break;
  }
  return IsDirectory(target) ? kErrorSuccess : kErrorPathNotFound;
}

std::optional<FileAttributes> GetFileAttributes(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  FileAttributes attributes;
  attributes.directory = S_ISDIR(info.st_mode);
  // Means that nobody has a write bit, not that the current user cannot write.
  attributes.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return attributes;
}

std::optional<EntryAttributes> GetEntryAttributes(const QByteArray& path) {
  struct stat info {};
  if (path.isEmpty() || ::lstat(path.constData(), &info) != 0) return std::nullopt;
  EntryAttributes attributes;
  attributes.directory = S_ISDIR(info.st_mode);
  attributes.symlink = S_ISLNK(info.st_mode);
  // A link's own mode bits say nothing about its target, so a link is never reported as read-only.
  attributes.readOnly = !attributes.symlink && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return attributes;
}

// Removes a link and not its target; a folder is refused.
bool RemoveEntry(const QByteArray& path) { return ::unlink(path.constData()) == 0; }

bool ClearEntryReadOnly(const QByteArray& path) {
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
  // Flags of 0 would follow a link, hence the refusal above. Only the owner gains write access:
  // 0444 becomes 0644.
  return ::fchmodat(AT_FDCWD, path.constData(), (info.st_mode & 07777) | S_IWUSR, 0) == 0;
}

std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 limit) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<QByteArray> content;
  // The open descriptor is examined, not the path again, so the checks apply to the very file that
  // is read.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit) {
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    ssize_t got = 0;
    // read() may deliver less than asked, so it repeats until the buffer is full, the file ends or
    // an error occurs.
    while (filled < bytes.size() && (got = ::read(fd, bytes.data() + filled, bytes.size() - filled)) > 0)
      filled += got;
    // A file that shrank while it was read counts as unreadable, not as a shorter one.
    if (got >= 0 && filled == bytes.size()) content = bytes;
  }
  ::close(fd);
  return content;
}

bool CanCreateFilesIn(const QString& folder) {
  const QByteArray name = QFile::encodeName(folder);
  // Adding an entry to a folder takes both write and search permission on it.
  return !name.isEmpty() && IsDirectory(name) && ::access(name.constData(), W_OK | X_OK) == 0;
}
