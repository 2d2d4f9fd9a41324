#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Drive types, answered from the mount table.
enum DriveType : int {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};

struct MountEntry {
  QString source;      // device, or "//server/share", "server:/export" for network mounts
  QString mountPoint;
  QString fsType;
};

// The mounts of the running system (/proc/self/mounts), or of `mountsFile` when given.
std::vector<MountEntry> ReadMountTable(const QString& mountsFile = {});

// The type of a root: `root` must be "/" or a mount point (a trailing "/" is allowed);
// DRIVE_NO_ROOT_DIR for anything else.
int GetDriveType(const QString& root, const std::vector<MountEntry>& mounts = ReadMountTable());

// The mount that holds `path` (the longest mount point that is a prefix of it).
std::optional<MountEntry> MountHolding(const QString& path, const std::vector<MountEntry>& mounts = ReadMountTable());

int DriveTypeOfFsType(const QString& fsType);

// Free bytes of the volume that holds `path` that an unprivileged user may take (the root
// reserve not counted); nothing when it cannot be asked.
std::optional<uint64_t> VolumeFreeBytes(const QString& path);
