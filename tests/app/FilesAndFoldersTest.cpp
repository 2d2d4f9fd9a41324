/*
 * Checks the helpers for files, free space, registry values, special folders, drive types, network
 * paths and system versions. Windows-style questions are answered here from Linux sources: key
 * files below a root folder, environment variables, user-dirs.dirs and a mount table. Some tests
 * work on real temporary files, others pass in sample mounts, versions or a replacement query. The
 * free space query, XDG_DATA_HOME and user-dirs.dirs are shared by the whole process, so a test
 * that changes one puts it back or removes it before it ends.
 */
#include "app/FileUtils.h"
#include "app/NetworkTreePath.h"
#include "app/WindowsVersion.h"

#include "platform/shell/Volumes.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(FilesAndFolders, FoldersAreCreatedWithTheirParentsAndFilesAreTested) {
  const QString root = testenv::MakeTempDir("folders");
  const QString deep = root + "/a/b/c";
  EXPECT_TRUE(CreateFolderPath(deep));
  EXPECT_TRUE(CreateFolderPath(deep));  // already there
  EXPECT_TRUE(IsFolderPath(deep));
  EXPECT_TRUE(IsFolderPath("/"));
  EXPECT_FALSE(IsFolderPath(root + "/missing"));

  testenv::WriteTextFile(root + "/file.jpg", "x");
  EXPECT_TRUE(FileExists(root + "/file.jpg"));
  // A folder counts as existing too, so only IsFolderPath tells the two apart.
  EXPECT_TRUE(FileExists(deep));
  EXPECT_FALSE(FileExists(root + "/nothing.jpg"));
  EXPECT_FALSE(IsFolderPath(root + "/file.jpg"));
  // A regular file stands where a parent folder would be needed, so creation has to fail.
  EXPECT_FALSE(CreateFolderPath(root + "/file.jpg/sub"));
}

TEST(FilesAndFolders, CopyNeverReplacesAndForcedDeleteTakesReadOnlyFiles) {
  const QString root = testenv::MakeTempDir("copy");
  testenv::WriteTextFile(root + "/a.jpg", "source");
  testenv::WriteTextFile(root + "/b.jpg", "target");
  EXPECT_FALSE(CopyFileNoReplace(root + "/a.jpg", root + "/b.jpg"));
  EXPECT_EQ(testenv::ReadTextFile(root + "/b.jpg"), "target");
  EXPECT_TRUE(CopyFileNoReplace(root + "/a.jpg", root + "/c.jpg"));
  EXPECT_EQ(testenv::ReadTextFile(root + "/c.jpg"), "source");

  QFile::setPermissions(root + "/c.jpg", QFile::ReadOwner);
  EXPECT_TRUE(DeleteFileForced(root + "/c.jpg"));
  EXPECT_FALSE(FileExists(root + "/c.jpg"));
  // Deleting a file that is already gone is reported as failure, not as success.
  EXPECT_FALSE(DeleteFileForced(root + "/c.jpg"));
}

TEST(FilesAndFolders, DiskSpaceNeedsHalfAGibibyte) {
  // Builds a query that ignores the path and reports a fixed number of free bytes, so the limit
  // can be tested without a disk of that size.
  const auto freeBytes = [](uint64_t bytes) { return [bytes](const QString&) { return std::optional(bytes); }; };
  EXPECT_FALSE(HasEnoughDiskSpace("/x/Vardeno.ini", freeBytes(400ull << 20)));
  EXPECT_TRUE(HasEnoughDiskSpace("/x/Vardeno.ini", freeBytes(512ull << 20)));
  // The limit itself is enough: 512 << 20 is 536870912 bytes, and one byte less is refused.
  EXPECT_FALSE(HasEnoughDiskSpace("/x/Vardeno.ini", freeBytes((512ull << 20) - 1)));
  // An unknown amount of free space counts as too little.
  EXPECT_FALSE(HasEnoughDiskSpace("/x", [](const QString&) { return std::optional<uint64_t>(); }));

  const QString seen = testenv::Root() + "/not/yet/Vardeno.ini";
  QString asked;
  // This query replaces the default one and holds a reference to a local variable, so it must be
  // reset before the test returns.
  SetFreeSpaceQuery([&](const QString& path) {
    asked = path;
    return std::optional<uint64_t>(1ull << 40);
  });
  EXPECT_TRUE(HasEnoughDiskSpace(seen));
  // The query gets the path exactly as given, although its folders do not exist; finding an
  // existing folder is left to the query.
  EXPECT_EQ(asked, seen);
  SetFreeSpaceQuery(nullptr);
  EXPECT_TRUE(VolumeFreeBytes(seen).has_value());  // asked on the nearest existing folder
}

// What df reports as available: the space a user may write, without the blocks kept for root.
std::optional<uint64_t> AvailableBytesByDf(const QString& path) {
  QProcess df;
  // Asks for one column in single bytes, so the output is a heading line followed by the number.
  df.start("df", {"--output=avail", "-B1", path});
  if (!df.waitForFinished(10000) || df.exitCode() != 0) return std::nullopt;
  bool ok = false;
  // Index 1 skips the heading. If that line is missing, value() gives an empty array, the
  // conversion fails and the result is nullopt.
  const uint64_t bytes = df.readAllStandardOutput().split('\n').value(1).trimmed().toULongLong(&ok);
  return ok ? std::optional(bytes) : std::nullopt;
}

TEST(FilesAndFolders, FreeSpaceIsWhatTheUserMayWrite) {
  const QString folder = testenv::Root();
  const std::optional<uint64_t> byDf = AvailableBytesByDf(folder);
  const std::optional<uint64_t> ours = VolumeFreeBytes(folder);
  ASSERT_TRUE(byDf && ours);
  // Other programs write meanwhile; the root reserve is far more than this tolerance.
  const uint64_t difference = *ours > *byDf ? *ours - *byDf : *byDf - *ours;
  // 64 << 20 is 67108864 bytes. The smaller figure was taken from the larger because an unsigned
  // subtraction the other way would wrap to a huge number.
  EXPECT_LT(difference, 64ull << 20) << *ours << " against " << *byDf;
}

TEST(FilesAndFolders, RegistryValuesAreReadFromKeyFiles) {
  testenv::WriteTextFile(RegistryRootFolder() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Maker/Key.reg",
                         "Name=value one\nLong=" + QByteArray(300, 'x') + "\n");
  QString buffer;
  // Backslashes separate folders and the last part names the .reg file. Case is ignored for the
  // key as well as for the value name.
  EXPECT_TRUE(ReadRegistryString(buffer, RegistryRoot::LocalMachine, "software\\maker\\KEY", "name", 260));
  EXPECT_EQ(buffer, "value one");

  QString kept = "previous";
  // The value has 300 characters against a limit of 260, and the call still returns true. A true
  // result therefore does not prove that the buffer was filled.
  EXPECT_TRUE(ReadRegistryString(kept, RegistryRoot::LocalMachine, "SOFTWARE\\Maker\\Key", "Long", 260));
  EXPECT_EQ(kept, "previous");  // too long for the buffer: left as it was
  QString empty;
  const QString maker = RegistryRootFolder() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Maker";
  ASSERT_TRUE(testenv::MakeFifo(maker + "/Fifo.reg"));
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "SOFTWARE\\Maker\\Fifo", "Name", 260));
  // The first line holds a valid value, but the file is 64 MiB long and is refused for its size.
  ASSERT_TRUE(testenv::WriteSparseFile(maker + "/Huge.reg", "Name=value\n", qint64{64} << 20));
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "SOFTWARE\\Maker\\Huge", "Name", 260));
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "SOFTWARE\\Maker\\Missing", "Name", 260));
  // A subkey never climbs out of its root, even to a key file that is there.
  testenv::WriteTextFile(RegistryRootFolder() + "/../Outside.reg", "Name=outside\n");
  // From HKEY_LOCAL_MACHINE, two steps up lead to the folder holding Outside.reg; the next path
  // first enters SOFTWARE and so needs three.
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "..\\..\\Outside", "Name", 260));
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "SOFTWARE\\..\\..\\..\\Outside", "Name", 260));
  // A "." part is refused as well, though this path would lead to the existing Key.reg.
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "SOFTWARE\\Maker\\.\\Key", "Name", 260));
  EXPECT_FALSE(ReadRegistryString(empty, RegistryRoot::LocalMachine, "SOFTWARE\\Maker\\Key", "Absent", 260));
}

TEST(FilesAndFolders, ShellFolderValuesAnswerTheUserDataFolder) {
  const QString key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  QString base;
  EXPECT_TRUE(ReadRegistryString(base, RegistryRoot::CurrentUser, key, "Local AppData", 260));
  EXPECT_EQ(base, qEnvironmentVariable("XDG_DATA_HOME"));

  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  // Without the variable the answer falls back to .local/share in the home folder. The saved value
  // is restored below because other tests rely on it.
  qunsetenv("XDG_DATA_HOME");
  QString fromHome;
  EXPECT_TRUE(ReadRegistryString(fromHome, RegistryRoot::CurrentUser, key, "Local Settings", 260));
  EXPECT_EQ(fromHome, qEnvironmentVariable("HOME") + "/.local/share");
  qputenv("XDG_DATA_HOME", saved);
}

TEST(FilesAndFolders, SpecialFoldersFollowTheUserDirs) {
  const QString home = qEnvironmentVariable("HOME");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), home + "/Documents");
  // The folder must exist before the lookup, since a documents folder that is missing is answered
  // with the home folder.
  QDir().mkpath(home + "/Dokumente");
  testenv::WriteTextFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs",
                         "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                         "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), home + "/Dokumente");
  // This folder is not created by the test; the configured desktop path is returned as written.
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), "/srv/desk");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOP), "/srv/desk");
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_DRIVES), "");
  QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
}

TEST(FilesAndFolders, TheDocumentsFolderIsAlwaysAnExistingOne) {
  const QString home = qEnvironmentVariable("HOME");
  const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
  struct Case {
    QByteArray line;
    QString documents;
  };
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", home},  // what the user-dirs tool writes once the folder is gone
      {"XDG_DOCUMENTS_DIR=\"$HOME\"", home},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents/\"", home + "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Gone\"", home},
      {"XDG_DOCUMENTS_DIR=\"/no/such/folder\"", home},
  };
  // A trailing slash is dropped, and a folder that does not exist gives the home folder, whether
  // it was named below $HOME or by an absolute path.
  for (const Case& c : cases) {
    testenv::WriteTextFile(userDirs, c.line + "\n");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), c.documents) << c.line.constData();
  }

  // A FIFO in place of the file is unreadable, not something to wait on.
  QFile::remove(userDirs);
  // The regular file had to be removed first, because a FIFO cannot be made under a name already
  // taken.
  ASSERT_TRUE(testenv::MakeFifo(userDirs));
  EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), home + "/Documents");
  QFile::remove(userDirs);
}

// Writes a table in the format of /proc/mounts: source, mount point and file system type come
// first. The space in "nas photos" is written as the octal escape \040, which the reader must
// decode.
std::vector<MountEntry> SampleMounts() {
  const QString file = testenv::MakeTempDir("mounts") + "/mounts";
  testenv::WriteTextFile(file,
                         "/dev/sda1 / ext4 rw 0 0\n"
                         "//nas/photos /mnt/nas\\040photos cifs rw 0 0\n"
                         "filer:/export/raw /mnt/raw nfs4 rw 0 0\n"
                         "tmpfs /tmp tmpfs rw 0 0\n"
                         "/dev/sr0 /media/cd iso9660 ro 0 0\n");
  return ReadMountTable(file);
}

TEST(FilesAndFolders, DriveTypesComeFromTheMountTable) {
  const std::vector<MountEntry> mounts = SampleMounts();
  ASSERT_EQ(mounts.size(), 5u);
  EXPECT_EQ(GetDriveType("/", mounts), DRIVE_FIXED);
  EXPECT_EQ(GetDriveType("/mnt/nas photos/", mounts), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveType("/mnt/raw", mounts), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveType("/tmp", mounts), DRIVE_RAMDISK);
  EXPECT_EQ(GetDriveType("/media/cd", mounts), DRIVE_CDROM);
  // Only a mount point itself has a drive type; a folder below one does not.
  EXPECT_EQ(GetDriveType("/mnt/raw/sub", mounts), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveType("relative", mounts), DRIVE_NO_ROOT_DIR);
}

TEST(FilesAndFolders, NetworkTreePathIsTheChainOfServerAndShare) {
  const std::vector<MountEntry> mounts = SampleMounts();
  QString out;
  // The mount point is replaced by its source and the rest is kept: "/mnt/nas photos" becomes
  // "//nas/photos", followed by "/2024/june".
  GetNetworkTreePath("/mnt/nas photos/2024/june", out, NetworkResourceParent, mounts);
  EXPECT_EQ(out, "//nas/photos/2024/june");
  // The NFS form "filer:/export/raw" is rewritten as "//filer/export/raw".
  GetNetworkTreePath("/mnt/raw/shoot", out, NetworkResourceParent, mounts);
  EXPECT_EQ(out, "//filer/export/raw/shoot");
  GetNetworkTreePath("/home/user/pictures", out, NetworkResourceParent, mounts);
  EXPECT_EQ(out, "/home/user/pictures");
  // A mount point claims only what is below it, not a sibling whose name starts the same.
  GetNetworkTreePath("/mnt/rawfiles/shoot", out, NetworkResourceParent, mounts);
  EXPECT_EQ(out, "/mnt/rawfiles/shoot");

  // Containers not yet in the text go in front of it, without a separator.
  const NetworkParentQuery workgroup = [](const QString& name) -> std::optional<QString> {
    if (name == "//nas/photos/2024/june") return QString("//nas/photos");
    if (name == "//nas/photos") return QString("WORKGROUP");
    return std::nullopt;
  };
  // The query is followed upwards: "//nas/photos" is already part of the text and adds nothing,
  // "WORKGROUP" is not and goes in front, and nullopt ends the chain.
  GetNetworkTreePath("/mnt/nas photos/2024/june", out, workgroup, mounts);
  EXPECT_EQ(out, "WORKGROUP//nas/photos/2024/june");
}

TEST(FilesAndFolders, VersionClassesAndCodes) {
  struct Case {
    OsVersionInfo version;
    int windowsClass;
    int code;
  };
  const Case cases[] = {
      {{false, 2, 6, 1}, 1, 0}, {{true, 1, 4, 10}, 1, 0}, {{true, 2, 4, 0}, 1, 0},
      {{true, 2, 5, 0}, 2, 1},  {{true, 2, 5, 1}, 2, 2},  {{true, 2, 5, 2}, 2, 3},
      {{true, 2, 6, 0}, 3, 4},  {{true, 2, 6, 1}, 4, 5},  {{true, 2, 6, 2}, 1, 0},
      {{true, 2, 6, 3}, 1, 0},  {{true, 2, 7, 0}, 4, 5},  {{true, 2, 10, 0}, 4, 5},
  };
  // Versions 6.2 and 6.3 fall into class 1 with code 0, while 7.0 and 10.0 are treated like 6.1. A
  // false first field gives class 1 whatever the numbers say.
  for (const Case& c : cases) {
    EXPECT_EQ(GetWindowsClass(c.version), c.windowsClass) << c.version.major << "." << c.version.minor;
    EXPECT_EQ(GetWindowsVersionCode(c.version), c.code) << c.version.major << "." << c.version.minor;
  }
  EXPECT_NE(GetWindowsClass(), 1);  // this system counts as supported
}

}  // namespace
