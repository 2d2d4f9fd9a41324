/*
 * Wraps the platform layer's file, registry and volume calls into yes-or-no answers for the rest
 * of the program. Failures come back as FALSE or an empty string and no message is shown here, so
 * callers choose what to report. The only state kept is the process-wide free-space query, which
 * SetFreeSpaceQuery replaces and the one-argument HasEnoughDiskSpace reads.
 */
#include "app/FileUtils.h"

#include "platform/base/NativeName.h"
#include "platform/base/RegularFile.h"
#include "platform/shell/FileSystem.h"
#include "platform/shell/Volumes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FreeSpaceQuery& ProcessFreeSpaceQuery() {
  // Built on first use, so it is ready even for code that runs during static initialisation.
  static FreeSpaceQuery query = VolumeFreeBytes;
  return query;
}
}  // namespace

BOOL FileExists(const QString& path) { return GetFileAttributes(path).has_value(); }

BOOL IsFolderPath(const QString& path) {
  const std::optional<FileAttributes> attributes = GetFileAttributes(path);
  if (attributes && attributes->directory) return TRUE;
  const int type = GetDriveType(path);
  return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

BOOL CreateFolderPath(const QString& path) {
  const int result = CreateFolderWithParents(path);
  return result == kErrorSuccess || result == kErrorAlreadyExists;
}

BOOL CopyFileNoReplace(const QString& source, const QString& target) {
  if (FileExists(target)) return FALSE;
  // Read as every outside file is: a FIFO or device in its place answers at once.
  const regular_file::Descriptor input = regular_file::Open(source);
  struct stat sourceInfo {};
  if (!input || ::fstat(input.Get(), &sourceInfo) != 0) return FALSE;
  // Created here and now, never through a link planted at the name; the bytes of the name as
  // they are, whatever text they make.
  const QByteArray targetName = NativeName(target);
  // O_EXCL repeats the existence test atomically: a target that appeared since FileExists makes
  // the open fail and is left untouched.
  const int output = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            sourceInfo.st_mode & 0777);
  if (output < 0) return FALSE;
  QFile in, out;
  // The descriptor object keeps ownership of the input, while the output handle passes to QFile.
  bool copied = in.open(input.Get(), QIODevice::ReadOnly, QFile::DontCloseHandle) &&
                out.open(output, QIODevice::WriteOnly, QFile::AutoCloseHandle);
  QByteArray chunk(1 << 16, Qt::Uninitialized);
  for (qint64 got; copied && (got = in.read(chunk.data(), chunk.size())) != 0;)
    copied = got > 0 && out.write(chunk.constData(), got) == got;
  // The umask may have cut the mode given to open, so the permission bits are set again.
  copied = copied && out.flush() && ::fchmod(output, sourceInfo.st_mode & 0777) == 0;
  // When opening the input failed, `out` never took the descriptor, so it is closed by hand.
  if (!out.isOpen()) ::close(output);
  out.close();
  if (!copied || out.error() != QFile::NoError) {
    ::unlink(targetName.constData());
    return FALSE;
  }
  return TRUE;
}

// A symbolic link is deleted as the link: its target, and the target's permissions, stay.
BOOL DeleteFileForced(const QString& path) { return DeleteEntryForced(NativeName(path)); }

BOOL DeleteEntryForced(const QByteArray& nativePath) {
  const std::optional<EntryAttributes> attributes = GetEntryAttributes(nativePath);
  if (!attributes || attributes->directory) return FALSE;
  if (attributes->readOnly) ClearEntryReadOnly(nativePath);
  return RemoveEntry(nativePath);
}

QString GetSpecialFolderPath(int csidl) { return SpecialFolderPath(csidl).left(259); }

BOOL ReadRegistryString(QString& buffer, RegistryRoot root, const QString& subkey, const QString& valueName,
                        int capacity) {
  const std::optional<QString> value = RegistryReadString(root, subkey, valueName);
  // With a capacity of 260, a text of 259 characters is copied; one of 260 leaves the buffer as it
  // was.
  if (value && capacity >= value->size() + 1) buffer = *value;
  return !buffer.isEmpty();
}

BOOL HasEnoughDiskSpace(const QString& path, const FreeSpaceQuery& query) {
  // Unknown free space counts as too little.
  const std::optional<uint64_t> free = query ? query(path) : std::nullopt;
  return free && *free >= kRequiredFreeBytes;
}

BOOL HasEnoughDiskSpace(const QString& path) { return HasEnoughDiskSpace(path, ProcessFreeSpaceQuery()); }

void SetFreeSpaceQuery(FreeSpaceQuery query) {
  ProcessFreeSpaceQuery() = query ? std::move(query) : FreeSpaceQuery(VolumeFreeBytes);
}
