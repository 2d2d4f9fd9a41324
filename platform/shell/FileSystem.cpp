/*
 * Wraps POSIX file calls and turns their failures into the kError codes, an empty optional, false
 * or an errno value. Functions that take a QString convert it to the file system's own bytes
 * before the call, while those that take a QByteArray pass it on as it is. Nothing is kept between
 * calls, so each answer describes the file system at that moment.
 */
#include "platform/shell/FileSystem.h"

#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Causes not listed, such as ENOTDIR or ENOSPC, are all reported as a path that was not found.
int ErrorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return kErrorAccessDenied;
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
  const QByteArray target = NativeName(path);
  if (IsDirectory(target)) return kErrorAlreadyExists;
  // Starting at index 1 skips the root's own slash. For "/a/b" the first slash found is at 2,
  // which makes "/a"; the next search gives -1, which makes the full path and ends the loop.
  for (qsizetype slash = path.indexOf('/', 1); ; slash = path.indexOf('/', slash + 1)) {
    const QByteArray part = NativeName(slash < 0 ? path : path.left(slash));
    // EEXIST is let through because another process may make the folder between the test and
    // mkdir. A file in the last place gives EEXIST too, which the final IsDirectory catches.
    if (!part.isEmpty() && !IsDirectory(part) && ::mkdir(part.constData(), mode) != 0 && errno != EEXIST)
      return ErrorFromErrno(errno);
    if (slash < 0) break;
  }
  return IsDirectory(target) ? kErrorSuccess : kErrorPathNotFound;
}

std::optional<FileAttributes> GetFileAttributes(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(NativeName(path).constData(), &info) != 0) return std::nullopt;
  FileAttributes attributes;
  attributes.directory = S_ISDIR(info.st_mode);
  // Judged by the mode bits, not by what this user may do: 0444 is read-only, 0464 is not,
  // although its owner cannot write.
  attributes.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return attributes;
}

std::optional<EntryAttributes> GetEntryAttributes(const QByteArray& path) {
  struct stat info {};
  if (path.isEmpty() || ::lstat(path.constData(), &info) != 0) return std::nullopt;
  EntryAttributes attributes;
  attributes.directory = S_ISDIR(info.st_mode);
  attributes.symlink = S_ISLNK(info.st_mode);
  attributes.readOnly = !attributes.symlink && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return attributes;
}

bool RemoveEntry(const QByteArray& path) { return ::unlink(path.constData()) == 0; }

bool ClearEntryReadOnly(const QByteArray& path) {
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so 0444
  // becomes 0644.
  return ::fchmodat(AT_FDCWD, path.constData(), (info.st_mode & 07777) | S_IWUSR, 0) == 0;
}

std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 limit) {
  return regular_file::ReadAll(path, limit);
}

int FileCreationError(const QString& folder) {
  const QByteArray name = NativeName(folder);
  if (name.isEmpty()) return ENOENT;
  if (!IsDirectory(name)) return ENOTDIR;
  // Making a name in a folder takes search permission as well as write permission, hence both
  // bits.
  return ::access(name.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}
