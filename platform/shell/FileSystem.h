#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// File and folder primitives with the results the program's callers test for.

inline constexpr int kErrorSuccess = 0;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorAlreadyExists = 183;

// Creates the folder and all missing parents with `mode` (before the umask). kErrorSuccess,
// kErrorAlreadyExists when it is already a folder, kErrorAccessDenied, or kErrorPathNotFound
// (also when a file stands where a folder should be).
int CreateFolderWithParents(const QString& path, unsigned mode = 0777);

// File attributes: whether the entry exists, is a folder, is read-only (no write bit).
struct FileAttributes {
  bool directory = false;
  bool readOnly = false;
};
std::optional<FileAttributes> GetFileAttributes(const QString& path);

// The entry itself, never what a symbolic link points at: a link (dangling or not) is neither a
// folder nor read-only. Paths are the file system's own bytes, so any name can be judged.
struct EntryAttributes {
  bool directory = false;
  bool symlink = false;
  bool readOnly = false;
};
std::optional<EntryAttributes> GetEntryAttributes(const QByteArray& path);

// Removes a directory entry that is not a folder; a symbolic link goes, its target stays.
bool RemoveEntry(const QByteArray& path);
// Gives the owner write permission back; never follows a symbolic link.
bool ClearEntryReadOnly(const QByteArray& path);

// The whole content of a small regular file; nothing when the file is missing, unreadable, not
// a regular file (a FIFO or a device would block or never end) or larger than `limit` bytes.
// Opened as every reader of outside files opens one (platform/base/RegularFile.h).
std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 limit);

// The limit for the program's own configuration texts (settings, registry keys, user dirs).
inline constexpr qint64 kConfigFileLimit = 1 << 20;

// Why this process may not create files in the folder, as an errno value (EROFS on a read-only
// mount, which stops even the superuser; EACCES without write or search permission; ENOTDIR
// for anything but a folder); 0 when it may.
int FileCreationError(const QString& folder);
