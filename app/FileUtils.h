#pragma once

#include "platform/base/WinTypes.h"
#include "platform/registry/Registry.h"
#include "platform/shell/UserFolders.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Files, folders, special folders, the registry and disk space as the program uses them.

BOOL FileExists(const QString& path);
// An existing folder, or a volume root ("/" or a mount point).
BOOL IsFolderPath(const QString& path);
// Creates the folder with all missing parents; an existing folder counts as success.
BOOL CreateFolderPath(const QString& path);
// Copies a file; fails when the target exists.
BOOL CopyFileNoReplace(const QString& source, const QString& target);
// Deletes a file even when it is read-only; FALSE when it does not exist, is a folder or stays.
// A symbolic link is removed as the link, whatever it points at.
BOOL DeleteFileForced(const QString& path);
// The same for a path in the file system's own bytes (a name that is no valid text).
BOOL DeleteEntryForced(const QByteArray& nativePath);

// The folder of a special-folder identifier; "" when there is none. Never created here.
QString GetSpecialFolderPath(int csidl);

// Copies the value into `buffer` only when it fits in `capacity` characters with its end mark;
// TRUE when `buffer` then holds a non-empty text. The buffer is not cleared first.
BOOL ReadRegistryString(QString& buffer, RegistryRoot root, const QString& subkey, const QString& valueName,
                        int capacity);

// Disk space: the volume of `path` must have at least 512 MiB free.
inline constexpr uint64_t kRequiredFreeBytes = 536870912;
using FreeSpaceQuery = std::function<std::optional<uint64_t>(const QString& path)>;
BOOL HasEnoughDiskSpace(const QString& path, const FreeSpaceQuery& query);
// With the process-wide query (the volume's real free space unless a test replaced it).
BOOL HasEnoughDiskSpace(const QString& path);
void SetFreeSpaceQuery(FreeSpaceQuery query);
