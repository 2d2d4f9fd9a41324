#include "platform/instance/SingleInstance.h"

#include "platform/instance/InstanceMessage.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A safety net only: each wait ends as soon as its condition holds.
constexpr int kDeadlineMs = 30000;

// Each test gets its own temporary and cache folders and no runtime folder, so that the
// fallbacks are the ones in use.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // qgetenv returns a null array for an unset variable but an empty, non-null one for a variable
    // set to nothing. TearDown uses that difference to choose between unsetting and restoring.
    for (int i = 0; i < 3; ++i) saved[i] = qgetenv(kVariables[i]);
    UseFreshFolders();
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved[i].isNull()) {
        qunsetenv(kVariables[i]);
      } else {
        qputenv(kVariables[i], saved[i]);
      }
    }
  }
  void UseFreshFolders() {
    static int run = 0;
    // The process number keeps names apart between test programs running side by side, and the
    // counter between calls within one program.
    name = QString("instance-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++run);
    root = testenv::MakeTempDir("instance");
    QDir().mkpath(root + "/tmp");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", (root + "/tmp").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());
  }

  QString TemporaryFolder() const { return root + QString("/tmp/pictavo-%1").arg(::geteuid()); }
  QString CacheFolder() const { return root + "/cache/pictavo"; }
  bool HoldsLock(const QString& folder) const { return QFileInfo::exists(folder + '/' + name + ".lock"); }
  static int Mode(const QString& path) {
    // lstat describes a symbolic link itself, not what it leads to. A missing path gives -1, which
    // equals no mode, so the comparison fails.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
  }

  static constexpr const char* kVariables[] = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
  QString name;
  QString root;
  QByteArray saved[3];
};

TEST_F(SingleInstanceTest, TheTemporaryFallbackIsCreatedPrivate) {
  SingleInstance instance(name);
  ASSERT_EQ(instance.Acquire(), SingleInstance::Outcome::First);
  EXPECT_EQ(Mode(TemporaryFolder()), 0700);
  EXPECT_TRUE(HoldsLock(TemporaryFolder()));
}

TEST_F(SingleInstanceTest, FoldersSomeoneElseCouldUseAreRefusedForTheNextFallback) {
  // A private folder of ours that a planted link could lead to.
  const QString elsewhere = testenv::MakeTempDir("elsewhere");
  ::chmod(QFile::encodeName(elsewhere), 0700);
  struct Plant {
    const char* what;
    std::function<void(const QString&)> make;
    bool needsRoot;
  };
  const Plant plants[] = {
      {"open to everybody", [](const QString& at) { QDir().mkpath(at); ::chmod(QFile::encodeName(at), 0777); }, false},
      {"readable by others", [](const QString& at) { QDir().mkpath(at); ::chmod(QFile::encodeName(at), 0755); }, false},
      {"a symbolic link", [&](const QString& at) { QFile::link(elsewhere, at); }, false},
      {"another user's",
       [](const QString& at) {
         QDir().mkpath(at);
         ::chmod(QFile::encodeName(at), 0700);
         ASSERT_EQ(::chown(QFile::encodeName(at), 65534, 65534), 0);
       },
       true},
  };
  for (const Plant& plant : plants) {
    if (plant.needsRoot && ::geteuid() != 0) continue;  // only root can give a folder away
    // A new name and a new tree for each plant, so that a lock or folder from the previous round
    // cannot satisfy the checks below.
    UseFreshFolders();
    plant.make(TemporaryFolder());
    {
      SingleInstance instance(name);
      ASSERT_EQ(instance.Acquire(), SingleInstance::Outcome::First) << plant.what;
      EXPECT_FALSE(HoldsLock(TemporaryFolder())) << plant.what;
      EXPECT_FALSE(HoldsLock(elsewhere)) << plant.what;
      EXPECT_TRUE(HoldsLock(CacheFolder())) << plant.what;
      EXPECT_EQ(Mode(CacheFolder()), 0700);
    }
  }
}

TEST_F(SingleInstanceTest, TheRuntimeFolderIsUsedOnlyWhenPrivate) {
  const QString runtime = root + "/runtime";
  QDir().mkpath(runtime);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  ::chmod(QFile::encodeName(runtime), 0755);
  {
    // Mode 0755 lets others read the runtime folder, so the lock goes to the temporary one. The
    // block ends this instance before the same name is tried again with mode 0700.
    SingleInstance instance(name);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Outcome::First);
    EXPECT_FALSE(HoldsLock(runtime));
    EXPECT_TRUE(HoldsLock(TemporaryFolder()));
  }
  ::chmod(QFile::encodeName(runtime), 0700);
  SingleInstance instance(name);
  ASSERT_EQ(instance.Acquire(), SingleInstance::Outcome::First);
  EXPECT_TRUE(HoldsLock(runtime));
}

TEST_F(SingleInstanceTest, TheLockIsNeverOpenedThroughASymbolicLink) {
  const QString runtime = root + "/runtime";
  QDir().mkpath(runtime);
  ::chmod(QFile::encodeName(runtime), 0700);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  const QString target = root + "/target";
  // The link dangles on purpose: creating the lock through it would create the target, so the
  // target's absence shows that the link was not followed.
  ASSERT_TRUE(QFile::link(target, runtime + '/' + name + ".lock"));
  SingleInstance instance(name);
  EXPECT_EQ(instance.Acquire(), SingleInstance::Outcome::Unavailable);
  EXPECT_FALSE(QFileInfo::exists(target));
}

// A later start's file reaches the first instance as the very name it was started with.
TEST_F(SingleInstanceTest, ALaterStartHandsItsFileOverByteForByte) {
  SingleInstance first(name);
  ASSERT_EQ(first.Acquire(), SingleInstance::Outcome::First);
  QSignalSpy handed(&first, &SingleInstance::fileHandedOver);
  QSignalSpy activated(&first, &SingleInstance::activationRequested);
  const QString paths[] = {"/photos/line\nbreak.jpg", "/photos/\"quoted\" $(touch x); ls.jpg", "/fotos/größe ä.jpg"};
  for (const QString& path : paths) {
    SingleInstance later(name);
    ASSERT_EQ(later.Acquire(path), SingleInstance::Outcome::Activated);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 3; }, kDeadlineMs));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(handed[i][0].toString(), paths[i]);
  EXPECT_EQ(activated.size(), 0);

  SingleInstance withoutFile(name);
  ASSERT_EQ(withoutFile.Acquire(), SingleInstance::Outcome::Activated);
  EXPECT_TRUE(QTest::qWaitFor([&] { return activated.size() == 1; }, kDeadlineMs));
  EXPECT_EQ(handed.size(), 3);
}

// A later start the desktop gave an activation token passes it on with its request and keeps
// none for itself; a token that could not travel is left behind, the request still goes.
TEST_F(SingleInstanceTest, ALaterStartPassesItsActivationTokenOn) {
  SingleInstance first(name);
  ASSERT_EQ(first.Acquire(), SingleInstance::Outcome::First);
  QSignalSpy handed(&first, &SingleInstance::fileHandedOver);
  QSignalSpy activated(&first, &SingleInstance::activationRequested);
  const struct {
    QByteArray given;
    QByteArray passed;
  } cases[] = {{"weston-token-17", "weston-token-17"}, {"a token with blanks", ""}};
  for (const auto& c : cases) {
    qputenv("XDG_ACTIVATION_TOKEN", c.given);
    SingleInstance withFile(name);
    ASSERT_EQ(withFile.Acquire("/photos/a.jpg"), SingleInstance::Outcome::Activated);
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    qputenv("XDG_ACTIVATION_TOKEN", c.given);
    SingleInstance withoutFile(name);
    ASSERT_EQ(withoutFile.Acquire(), SingleInstance::Outcome::Activated);
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 2 && activated.size() == 2; }, kDeadlineMs));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(handed[i][0].toString(), "/photos/a.jpg");
    EXPECT_EQ(handed[i][1].toByteArray(), cases[i].passed);
    EXPECT_EQ(activated[i][0].toByteArray(), cases[i].passed);
  }
}

// Whoever else reaches the socket can neither make the instance act on a malformed message
// nor stop it from taking the next good one.
TEST_F(SingleInstanceTest, MessagesThatAreNotOursAreDroppedAndTheNextGoodOneIsTaken) {
  SingleInstance first(name);
  ASSERT_EQ(first.Acquire(), SingleInstance::Outcome::First);
  QSignalSpy handed(&first, &SingleInstance::fileHandedOver);
  QSignalSpy activated(&first, &SingleInstance::activationRequested);
  // A message announcing the longest path, followed by far more than that.
  const QByteArray endless = QByteArray("O\0\0\x10\0\0\0", 7) + QByteArray(64 * 1024, 'p');
  const QByteArray bad[] = {"activate\n", QByteArray("X\0\0\0\0\0\0", 7), QByteArray("O\0\0\0\x08\0\0/a\0b.jpg", 15),
                            endless};
  for (const QByteArray& bytes : bad) {
    QLocalSocket peer;
    peer.connectToServer(TemporaryFolder() + '/' + name + ".socket");
    ASSERT_TRUE(peer.waitForConnected(kDeadlineMs));
    peer.write(bytes);
    // The instance hangs up on a message it will not take.
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, kDeadlineMs));
  }
  SingleInstance later(name);
  ASSERT_EQ(later.Acquire("/photos/a.jpg"), SingleInstance::Outcome::Activated);
  ASSERT_TRUE(QTest::qWaitFor([&] { return handed.size() == 1; }, kDeadlineMs));
  EXPECT_EQ(handed[0][0].toString(), "/photos/a.jpg");
  EXPECT_EQ(activated.size(), 0);
}

// Only this user can reach the instance: the socket is theirs and nobody else's to open.
TEST_F(SingleInstanceTest, TheSocketIsPrivateToTheUser) {
  SingleInstance first(name);
  ASSERT_EQ(first.Acquire(), SingleInstance::Outcome::First);
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(TemporaryFolder() + '/' + name + ".socket").constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(info.st_mode & 077, 0u);
  EXPECT_EQ(Mode(TemporaryFolder()), 0700);
}

}  // namespace
