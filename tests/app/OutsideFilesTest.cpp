// Every reader of files from outside the program beside the pictures (settings, registry keys,
// private profiles, desktop entries, the forms file, copies, the PPDs of the information pages)
// given entries that are no regular files: a FIFO, a Unix socket, a folder, a character device
// and links to them. Each answers failure at once: no writer ever opens the FIFO, so a reader
// that opened it blocking would hang the test (ctest's timeout ends it).
#include "app/FileUtils.h"
#include "app/SettingsFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/FileSystem.h"
#include "platform/spooler/FormDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

std::vector<testenv::NonRegularFile> Made(const QString& folder, const QString& suffix) {
  auto files = testenv::MakeNonRegularFiles(folder, suffix);
  EXPECT_FALSE(files.empty());
  return files;
}

TEST(OutsideFiles, SettingsAndProfilesAreReadOnlyFromRegularFiles) {
  for (const auto& [kind, path] : Made(testenv::MakeTempDir("outside-settings"), ".ini")) {
    SCOPED_TRACE(kind.toStdString());
    EXPECT_FALSE(ReadSmallFile(path, kConfigFileLimit).has_value());
    EXPECT_FALSE(ProfileDocument::Read(path).has_value());
    EXPECT_EQ(GetPrivateProfileString("S", "K", "fallback", 260, path), "fallback");
    AppSettings settings;
    EXPECT_FALSE(ReadSettingsFile(path, &settings));
  }
}

TEST(OutsideFiles, RegistryKeysAreReadOnlyFromRegularFiles) {
  const QString maker = RegistryRootFolder() + "/HKEY_LOCAL_MACHINE/SOFTWARE/Outside";
  ASSERT_TRUE(QDir().mkpath(maker));
  for (const auto& [kind, path] : Made(maker, ".reg")) {
    SCOPED_TRACE(kind.toStdString());
    if (!path.startsWith(maker)) continue;  // the device itself has no key name
    const QString key = "SOFTWARE\\Outside\\" + QFileInfo(path).completeBaseName();
    EXPECT_FALSE(RegistryReadString(RegistryRoot::LocalMachine, key, "Name").has_value());
    QString value;
    EXPECT_FALSE(ReadRegistryString(value, RegistryRoot::LocalMachine, key, "Name", 260));
  }
}

TEST(OutsideFiles, DesktopEntriesAreReadOnlyFromRegularFiles) {
  for (const auto& [kind, path] : Made(testenv::MakeTempDir("outside-entries"), ".desktop")) {
    SCOPED_TRACE(kind.toStdString());
    EXPECT_EQ(DesktopEntryName(path), "");
    EXPECT_EQ(DesktopEntryIcon(path), "");
    EXPECT_EQ(ReadShortcutTarget(path), "");
  }
}

// An entry read from its text (GIO no longer opens the file) still gives its name, icon and program.
TEST(OutsideFiles, ARegularDesktopEntryAndALinkToItStillRead) {
  const QString folder = testenv::MakeTempDir("outside-entry");
  const QString entry = folder + "/viewer.desktop";
  testenv::WriteTextFile(entry,
                         "[Desktop Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\nIcon=viewer-icon\n"
                         "Exec=/bin/sh %f\n");
  ASSERT_TRUE(QFile::link(entry, folder + "/linked.desktop"));
  for (const QString& path : {entry, folder + "/linked.desktop"}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(DesktopEntryName(path), "Viewer");
    EXPECT_EQ(DesktopEntryIcon(path), "viewer-icon");
  }
  EXPECT_EQ(ReadShortcutTarget(entry), "/bin/sh");
}

TEST(OutsideFiles, TheFormsFileIsReadOnlyFromARegularFile) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Zarno/zrpdsdk/forms";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const auto& [kind, path] : Made(folder, ".json")) {
    SCOPED_TRACE(kind.toStdString());
    if (!path.startsWith(folder)) continue;  // the device itself is no queue's forms file
    FormDatabase forms(QFileInfo(path).completeBaseName());
    EXPECT_TRUE(forms.Forms().empty());
    EXPECT_FALSE(forms.Add("Poster", 3000, 4000).has_value());
  }
  EXPECT_TRUE(FormDatabase("Outside_No_Forms_Yet").Forms().empty());
}

TEST(OutsideFiles, NothingIsCopiedFromAnEntryThatIsNoRegularFile) {
  const QString folder = testenv::MakeTempDir("outside-copy");
  for (const auto& [kind, path] : Made(folder, ".jpg")) {
    SCOPED_TRACE(kind.toStdString());
    EXPECT_FALSE(CopyFileNoReplace(path, folder + "/copy.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "/copy.jpg"));
  }
}

// The information pages' tool skips a PPD that is no regular file and still writes its index.
TEST(OutsideFiles, TheInformationPagesSkipAPpdThatIsNoRegularFile) {
  const QString folder = testenv::MakeTempDir("outside-ppds");
  QStringList arguments{folder + "/pages"};
  for (const auto& file : Made(folder, ".ppd")) arguments << file.path;
  QProcess tool;
  tool.start(testenv::BuildDir() + "/bin/pictavo_webinfo_pages", arguments);
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0);
  EXPECT_TRUE(QFile::exists(folder + "/pages/index.409.html"));
  EXPECT_EQ(QDir(folder + "/pages").entryList({"*.html"}).filter("index.").size(),
            QDir(folder + "/pages").entryList({"*.html"}).size());
}

}  // namespace
