// Writing the settings file where the disk is full or read-only, on file systems mounted in a
// private namespace; run elsewhere these are skipped, saying why.

#include "app/SettingsFile.h"

#include "tests/support/PrivateMounts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/LogRecorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Takes every byte the file system has left.
// A record far larger than what is left on the full disk.
AppSettings LargeSettings() {
  AppSettings settings;
  ResetSettings(&settings);
  for (int i = 0; i < 10; ++i) {
    settings.launcherNames << QString(200, QChar('a' + i));
    settings.launcherPaths << "/opt/" + QString(250, QChar('a' + i));
  }
  return settings;
}

class SettingsOnMounts : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testenv::MakeTempDir("settings-mount");
    if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
    ASSERT_EQ(privatemounts::MountTmpfs(folder_, 64), "");
    mounted_ = true;
    path_ = folder_ + "/Vardeno.ini";
    testenv::WriteTextFile(path_, "[ENVINFO]\nMODE=1\nDIRPATH=/home/u/Pictures\n[LAUNINFO]\nAPPNAME1=Kept\nAPPPATH1=/usr/bin/kept\n");
  }
  void TearDown() override {
    if (mounted_) privatemounts::Unmount(folder_);
  }
  QString folder_, path_;
  bool mounted_ = false;
};

TEST_F(SettingsOnMounts, AWriteTheDiskRefusesLeavesTheOldFileByteForByteAndIsLogged) {
  const QByteArray before = testenv::ReadTextFile(path_);
  const QString filler = folder_ + "/filler";
  const struct {
    const char* name;
    std::function<bool()> refuseWrites;
  } cases[] = {
      {"full", [&] { return privatemounts::FillUp(filler); }},
      {"read-only", [&] { return QFile::remove(filler) && privatemounts::RemountReadOnly(folder_).empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.refuseWrites());
    const QStringList entries = Entries(folder_);
    const LogRecorder log;
    WriteSettingsFile(path_, LargeSettings());
    EXPECT_EQ(testenv::ReadTextFile(path_), before);
    EXPECT_EQ(Entries(folder_), entries);  // nothing left beside it
    ASSERT_EQ(LogRecorder::Of("pictavo.profile").size(), 1) << LogRecorder::Messages().join('\n').toStdString();
    EXPECT_TRUE(LogRecorder::Of("pictavo.profile")[0].contains(path_)) << LogRecorder::Messages()[0].toStdString();
  }
}

}  // namespace
