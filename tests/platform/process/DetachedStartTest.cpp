/*
 * Starts real programs through StartDetached and checks what the child receives and what the
 * caller gets back. In the successful case an installed recorder reports its arguments, folder,
 * descriptors and session, which are compared with what was asked for. The failing cases expect
 * the error number in the result instead of a child that dies unseen, and no process left for
 * ChildReaper to watch.
 */
#include "platform/process/ChildReaper.h"
#include "platform/process/DetachedStart.h"

#include "tests/support/LaunchRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& path) { return QFile::encodeName(path); }

TEST(DetachedStart, ChildGetsItsArgumentsUnchangedItsOwnSessionAndFolderAndOnlyTheStandardDescriptors) {
  LaunchRecorder recorder;
  const QString folder = testenv::MakeTempDir("spawn-cwd");
  const QString program = recorder.InstallAs(folder + "/bin dir/recorder");
  // A descriptor the caller leaves open without close-on-exec must not reach the child.
  const int leaked = open("/dev/null", O_RDONLY);
  // A number below 3 would be one of the standard descriptors, and the check on the child's list
  // would then prove nothing.
  ASSERT_GE(leaked, 3);
  const QString before = QDir::currentPath();
  // Quotes, substitutions, a leading dash, percent signs, non-ASCII bytes and an empty argument
  // must all arrive byte for byte. If a shell were involved, the substitution would create the
  // file pwned, which is looked for below.
  const QList<QByteArray> arguments = {"a b", "it's", "say \"hi\"", "$(touch pwned)", "`id`", "-rf", "%s %1",
                                       "\xc3\xbcn\xc3\xaf", ""};
  const DetachedStartResult started =
      StartDetached({Bytes(program), arguments, Bytes(folder)});
  close(leaked);
  ASSERT_EQ(started.error, 0);
  EXPECT_EQ(QDir::currentPath(), before);  // the folder is the child's only

  const std::optional<LaunchRecord> run = recorder.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, QList<QByteArray>{Bytes(program)} + arguments);
  EXPECT_EQ(run->cwd, Bytes(folder));
  EXPECT_EQ(run->descriptors, (QList<int>{0, 1, 2}));
  EXPECT_EQ(run->stdinTarget, "/dev/null");
  EXPECT_EQ(run->pid, started.pid);
  // Session and process group both equal the child's own number, so it leads a session of its own,
  // apart from the caller's.
  EXPECT_EQ(run->session, started.pid);
  EXPECT_EQ(run->processGroup, started.pid);
  EXPECT_FALSE(QFile::exists(folder + "/pwned"));
  // Reaping happens some time after the child ends, hence the wait instead of a single check.
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(started.pid); })) << "the ended child stays a zombie";
}

TEST(DetachedStart, ExecFailuresReturnTheirErrorAndLeaveNoChild) {
  const QString folder = testenv::MakeTempDir("spawn-fail");
  testenv::WriteTextFile(folder + "/plain.txt", "not a program\n");
  testenv::WriteTextFile(folder + "/garbage", QByteArray("\x01\x02\x03 no program", 15));
  // The execute permission lets the start get as far as the file's format; without it the error
  // would be EACCES, as for plain.txt.
  QFile::setPermissions(folder + "/garbage", QFile::ReadOwner | QFile::ExeOwner);
  QFile::link(folder + "/loop-b", folder + "/loop-a");
  QFile::link(folder + "/loop-a", folder + "/loop-b");
  struct Case {
    const char* name;
    QString program;
    int error;
  };
  const Case cases[] = {
      {"missing", folder + "/nothing-here", ENOENT},
      {"not executable", folder + "/plain.txt", EACCES},
      {"no executable format", folder + "/garbage", ENOEXEC},
      {"path through a file", folder + "/plain.txt/x", ENOTDIR},
      {"link loop", folder + "/loop-a", ELOOP},
      {"empty", QString(), ENOENT},
  };
  // Compared after the loop: a failed start must not leave its process registered with the reaper.
  const int watched = ChildReaper::Instance().WatchedCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DetachedStartResult result = StartDetached({Bytes(c.program), {}, {}});
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.pid, -1);
  }
  EXPECT_EQ(ChildReaper::Instance().WatchedCount(), watched);
}

TEST(DetachedStart, AMissingWorkingFolderFailsTheStart) {
  LaunchRecorder recorder;
  const QString program = recorder.InstallAs(testenv::MakeTempDir("spawn-dir") + "/recorder");
  // The program exists, so ENOENT here can come only from the working folder.
  EXPECT_EQ(StartDetached({Bytes(program), {}, "/nonexistent-folder-of-the-test"}).error, ENOENT);
}

}  // namespace
