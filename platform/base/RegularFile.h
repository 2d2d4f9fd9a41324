#pragma once

// Opening a file that came from outside the program (a picture, a settings or registry file, a
// desktop entry, a PPD, the forms file) for reading. Only a regular file is opened: a FIFO would
// block the opening thread until a writer came, a device could block or never end, a socket
// or a folder is not a file at all. A symbolic link is followed (users link their pictures);
// the type that counts is its target's.
//
// The type is checked twice: stat() before opening, so a device is never opened at all, and
// fstat() on the descriptor itself, so whatever was swapped in between is refused too. The
// opening never blocks (O_NONBLOCK; cleared again for the regular file it keeps), never makes
// a terminal the controlling one (O_NOCTTY) and never leaks into a started program (O_CLOEXEC).
//
// A library that wants a file name rather than a descriptor is given ProcName(): the path of
// the checked descriptor itself, which names the opened file and no other, whatever happens
// to the original path afterwards.

#include "platform/base/NativeName.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace regular_file {

// An open descriptor, closed with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return IsOpen(); }
  int Get() const { return fd_; }
  // Hands the descriptor over; the caller closes it.
  int Release() { return std::exchange(fd_, -1); }
  void Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

// Why a path is not opened: ENOENT and the other errors of open(2), or EINVAL for an entry that
// is not a regular file.
inline constexpr int kNotRegular = EINVAL;

// `nativePath` (the file system's own bytes) opened read-only when, following links, it is a
// regular file; a closed descriptor with errno set otherwise. Returns at once for a FIFO, a
// socket, a device or a folder.
inline Descriptor Open(const QByteArray& nativePath) {
  if (nativePath.isEmpty()) {
    errno = ENOENT;
    return Descriptor();
  }
  struct stat info {};
  if (::stat(nativePath.constData(), &info) != 0) return Descriptor();
  if (!S_ISREG(info.st_mode)) {
    errno = kNotRegular;
    return Descriptor();
  }
  int fd;
  do fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  Descriptor opened(fd);
  if (!opened) return opened;
  // What was opened, not what the name showed a moment before.
  if (::fstat(opened.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    opened.Close();
    errno = kNotRegular;
    return opened;
  }
  const int flags = ::fcntl(opened.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return opened;
}

inline Descriptor Open(const QString& path) { return Open(NativeName(path)); }

// Whether `path` is, following links, a regular file this process may read.
inline bool IsReadable(const QString& path) { return Open(path).IsOpen(); }

// Whether a regular file stands at `path` (following links), judged by its name alone: for a
// quick answer before any opening, which then checks again.
inline bool IsRegular(const QString& path) {
  struct stat info {};
  const QByteArray name = NativeName(path);
  return !name.isEmpty() && ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether something other than a regular file stands at `path` (following links): a FIFO, a
// socket, a device or a folder. False for a regular file and for a missing entry.
inline bool IsOtherThanRegular(const QString& path) {
  struct stat info {};
  const QByteArray name = NativeName(path);
  return !name.isEmpty() && ::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// The size of the opened file; -1 when unknown.
inline qint64 SizeOf(const Descriptor& file) {
  struct stat info {};
  return file && ::fstat(file.Get(), &info) == 0 ? qint64(info.st_size) : -1;
}

// The name of the opened file itself, for a library that opens files by name only: it stays
// the checked file however `path` changes, for as long as the descriptor is open.
inline QByteArray ProcName(const Descriptor& file) { return "/proc/self/fd/" + QByteArray::number(file.Get()); }

// `file` (closed) opened on the descriptor, which it then owns, for Qt readers.
inline bool OpenInto(QFile& file, Descriptor descriptor) {
  if (!descriptor) return false;
  const int fd = descriptor.Get();
  if (!file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) return false;
  descriptor.Release();
  return true;
}

// The whole content of the regular file at `path` when it holds at most `limit` bytes;
// nothing when it is missing, unreadable, not a regular file, larger, or shrank while read.
// `error`, when given, receives errno's value for a refusal (ENOENT for a missing file, EFBIG
// for one past the limit).
inline std::optional<QByteArray> ReadAll(const QString& path, qint64 limit = std::numeric_limits<qint64>::max(),
                                         int* error = nullptr) {
  const auto fail = [error](int code) -> std::optional<QByteArray> {
    if (error) *error = code;
    return std::nullopt;
  };
  const Descriptor file = Open(path);
  if (!file) return fail(errno);
  const qint64 size = SizeOf(file);
  if (size < 0) return fail(errno);
  if (size > limit || size > std::numeric_limits<qsizetype>::max()) return fail(EFBIG);
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  qsizetype filled = 0;
  ssize_t got = 0;
  while (filled < bytes.size()) {
    got = ::read(file.Get(), bytes.data() + filled, size_t(bytes.size() - filled));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += got;
  }
  if (got < 0) return fail(errno);
  // A file that shrank while it was read counts as unreadable, not as a shorter one.
  if (filled != bytes.size()) return fail(EIO);
  return bytes;
}

}  // namespace regular_file
