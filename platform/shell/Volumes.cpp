/*
 * Parses the mount table and answers from it what type of drive a root is and which mount holds a
 * path. ReadMountTable produces the entries that GetDriveType and MountHolding search; both
 * compare cleaned paths, and where two mounts share a point the later one wins. VolumeFreeBytes
 * does not use the table but asks the file system directly.
 */
#include "platform/shell/Volumes.h"

#include "platform/base/NativeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {

// /proc/self/mounts escapes blanks and backslashes as octal.
QString Unescape(const QString& field) {
  QString out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash. In "my\040disk" they read as octal 040, which is
    // 32, a space; i then moves past the digits. A backslash without valid octal digits after it
    // is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        out += QChar(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Brings both sides of a comparison to one form: "/media/usb/" becomes "/media/usb", while "/"
// stays "/". An empty path is taken as the root.
QString WithoutTrailingSlash(const QString& path) {
  QString clean = QDir::cleanPath(path);
  return clean.isEmpty() ? QStringLiteral("/") : clean;
}

bool IsPrefixFolder(const QString& folder, const QString& path) {
  // The added slash keeps "/media/usb" from claiming "/media/usb2". The root is a case of its own,
  // because "/" plus a slash would match no cleaned path.
  return folder == "/" || path == folder || path.startsWith(folder + '/');
}

}  // namespace

std::vector<MountEntry> ReadMountTable(const QString& mountsFile) {
  QFile file(mountsFile.isEmpty() ? QStringLiteral("/proc/self/mounts") : mountsFile);
  std::vector<MountEntry> mounts;
  if (!file.open(QIODevice::ReadOnly)) return mounts;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    // Fields are split before they are unescaped: a blank inside a mount point is still "\040" at
    // that stage and cannot break the field in two.
    if (fields.size() >= 3) mounts.push_back({Unescape(fields[0]), Unescape(fields[1]), fields[2]});
  }
  return mounts;
}

// Names are compared whole and with case. A type in none of the lists, such as ext4, counts as a
// fixed drive.
int DriveTypeOfFsType(const QString& fsType) {
  static const QStringList remote = {"cifs", "smb3", "smbfs", "nfs", "nfs4", "afs", "9p", "fuse.sshfs", "davfs"};
  static const QStringList ram = {"tmpfs", "ramfs"};
  static const QStringList optical = {"iso9660", "udf"};
  static const QStringList removable = {"vfat", "exfat", "msdos", "fuseblk"};
  if (remote.contains(fsType)) return DRIVE_REMOTE;
  if (ram.contains(fsType)) return DRIVE_RAMDISK;
  if (optical.contains(fsType)) return DRIVE_CDROM;
  if (removable.contains(fsType)) return DRIVE_REMOVABLE;
  return DRIVE_FIXED;
}

int GetDriveType(const QString& root, const std::vector<MountEntry>& mounts) {
  if (root.isEmpty() || !root.startsWith('/')) return DRIVE_NO_ROOT_DIR;
  const QString clean = WithoutTrailingSlash(root);
  // The last mount on a point is the one in effect.
  for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
    if (WithoutTrailingSlash(it->mountPoint) == clean) return DriveTypeOfFsType(it->fsType);
  }
  return DRIVE_NO_ROOT_DIR;
}

std::optional<MountEntry> MountHolding(const QString& path, const std::vector<MountEntry>& mounts) {
  const QString clean = WithoutTrailingSlash(path);
  const MountEntry* best = nullptr;
  for (const MountEntry& mount : mounts) {
    const QString point = WithoutTrailingSlash(mount.mountPoint);
    // The longest mount point wins: for "/home/ann/x", "/home" (5) beats "/" (1). Two prefixes of
    // equal length are the same point, and >= then takes the later mount, which covers the earlier
    // one.
    if (IsPrefixFolder(point, clean) && (!best || point.size() >= WithoutTrailingSlash(best->mountPoint).size()))
      best = &mount;
  }
  return best ? std::optional<MountEntry>(*best) : std::nullopt;
}

std::optional<uint64_t> VolumeFreeBytes(const QString& path) {
  // A file that does not exist yet is on the volume of its nearest existing folder.
  QString existing = QFileInfo(path).absoluteFilePath();
  // Climbs one parent at a time until something exists. The root is its own parent, so the
  // comparison below ends the loop there.
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const QString parent = QFileInfo(existing).path();
    if (parent == existing) break;
    existing = parent;
  }
  struct statvfs info {};
  if (existing.isEmpty() || ::statvfs(NativeName(existing).constData(), &info) != 0) return std::nullopt;
  // The blocks kept back for root are no room for the user's files.
  return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}
