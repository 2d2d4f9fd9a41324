/*
 * Checks who may use the virtual printer's daemon and folder, and that jobs keep separate PDFs.
 * The access tests run CUPS tools as the user nobody and expect refusal, then look at the daemon's
 * state as the caller to confirm that nothing changed. They need root and are skipped without it.
 * The output test shares its queue with earlier jobs, so it compares with the files present
 * beforehand.
 */
#include "tests/printing/VirtualPrinter.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vprinter::kPx4400;

// The tests run as root; another local user is played by `nobody`.
class VirtualPrinterAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also skips the test body, which would otherwise act with uid_ and gid_
    // still 0, that is, as root.
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
  }

  // Runs a CUPS tool as nobody against the daemon whose socket is `server`; true when it succeeded.
  bool RunAsNobody(const QString& server, const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", server);
    environment.insert("HOME", "/nonexistent");
    process.setProcessEnvironment(environment);
    // setpriv changes user and group and drops the supplementary groups, so no group of root's is
    // left to grant access.
    process.start("setpriv", QStringList{"--reuid=" + QString::number(uid_), "--regid=" + QString::number(gid_),
                                         "--clear-groups", program} + arguments);
    process.write(input);
    // Closing the channel gives lp its end of file; lp reads the job from standard input when no
    // file is named.
    process.closeWriteChannel();
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  // What another user tries: a queue writing wherever it likes, and a job on a queue of ours.
  void ExpectRefused(const QString& server) const {
    // The count and lpstat go to the server libcups currently uses, so server has to name that
    // same daemon.
    const int jobsBefore = JobCount();
    EXPECT_FALSE(RunAsNobody(server, "lpadmin", {"-p", "Anywhere", "-E", "-v", "file:///tmp/pictavo-anywhere"}));
    EXPECT_FALSE(RunAsNobody(server, "lp", {"-d", kPx4400}, "a job of another user\n"));
    EXPECT_FALSE(RunAsNobody(server, "cupsdisable", {kPx4400}));
    EXPECT_FALSE(vprinter::RunCupsTool("lpstat", {"-p", "Anywhere"}));
    EXPECT_EQ(JobCount(), jobsBefore);
  }

  static int JobCount() {
    cups_job_t* jobs = nullptr;
    // Jobs of all users, finished ones included, so a job that was accepted and printed at once
    // would still show.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kPx4400.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
  }

  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

mode_t ModeOf(const QString& path) {
  struct stat info {};
  // lstat reports a symbolic link itself, not its target. The mask drops the file type, and a
  // failure gives 0, which cannot equal the expected 0700.
  return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(VirtualPrinterAccess, OtherUsersCannotReachTheTestDaemon) {
  EXPECT_EQ(ModeOf(vprinter::ServerFolder()), 0700u);
  ExpectRefused(vprinter::ServerFolder() + "/cups.sock");
}

// With its folder opened to others, the daemon's own policy still refuses them.
TEST_F(VirtualPrinterAccess, PolicyLeavesAdministrationAndJobsToTheOwner) {
  vprinter::PrivateServer server({"zarno-px4400"});
  ASSERT_TRUE(server.Started());
  // 0711 lets others pass through the folder to the socket without listing it, so the refusal has
  // to come from the daemon.
  ASSERT_EQ(chmod(QFile::encodeName(server.Folder()).constData(), 0711), 0);
  ExpectRefused(server.Folder() + "/cups.sock");
  chmod(QFile::encodeName(server.Folder()).constData(), 0700);
  EXPECT_TRUE(vprinter::RunCupsTool("cupsdisable", {kPx4400}));
  EXPECT_TRUE(vprinter::RunCupsTool("cupsenable", {kPx4400}));
}

TEST(VirtualPrinterFolder, IsMadePrivateAndOnlyAFolderOfTheCallersIsUsed) {
  QTemporaryDir parent;
  const QString made = parent.filePath("made");
  ASSERT_TRUE(vprinter::RunVirtualPrinter({"start", made, "zarno-px4400"}));
  EXPECT_EQ(ModeOf(made), 0700u);
  EXPECT_TRUE(vprinter::RunVirtualPrinter({"stop", made}));

  const QString open = parent.filePath("open");
  ASSERT_TRUE(QDir().mkdir(open));
  // Mode 0707: start is expected to accept the caller's existing folder and tighten it to 0700.
  ASSERT_TRUE(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::WriteOther));
  ASSERT_TRUE(vprinter::RunVirtualPrinter({"start", open, "zarno-px4400"}));
  EXPECT_EQ(ModeOf(open), 0700u);
  EXPECT_TRUE(vprinter::RunVirtualPrinter({"stop", open}));

  // A symbolic link planted at the folder's name is refused, and what it points at is left alone.
  const QString target = parent.filePath("target");
  ASSERT_TRUE(QDir().mkpath(target + "/state"));
  ASSERT_TRUE(QFile(target + "/state/keep").open(QIODevice::WriteOnly));
  const QString link = parent.filePath("link");
  ASSERT_TRUE(QFile::link(target, link));
  // A trailing slash makes the system follow the link, so a check on the path as given would see
  // the target folder instead.
  for (const QString& name : {link, link + "/"}) {
    EXPECT_FALSE(vprinter::RunVirtualPrinter({"start", name, "zarno-px4400"})) << name.toStdString();
    EXPECT_FALSE(vprinter::RunVirtualPrinter({"stop", name})) << name.toStdString();
  }
  EXPECT_TRUE(QFile::exists(target + "/state/keep"));
  EXPECT_FALSE(QFile::exists(target + "/cupsd.conf"));
}

// Each job keeps its own PDF, named after its queue and id, so one job's output never replaces another's.
TEST(VirtualPrinterOutput, EachJobWritesAPdfOfItsOwn) {
  QTemporaryDir dir;
  const QString text = dir.filePath("page.txt");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("one page\n");
  file.close();
  const QStringList before = vprinter::OutputFiles(kPx4400);
  const QByteArray queue = kPx4400.toUtf8();
  const int first = cupsPrintFile(queue.constData(), QFile::encodeName(text).constData(), "first", 0, nullptr);
  const int second = cupsPrintFile(queue.constData(), QFile::encodeName(text).constData(), "second", 0, nullptr);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);
  ASSERT_TRUE(vprinter::WaitUntilIdle(kPx4400));

  const QStringList files = vprinter::OutputFiles(kPx4400);
  // OutputFiles sorts by job id and the new ids are the highest, so the new files come last: with
  // 3 files before there are 5 now, and mid(3) yields the two.
  EXPECT_EQ(files.mid(files.size() - 2),
            (QStringList{vprinter::JobOutputFile(kPx4400, first), vprinter::JobOutputFile(kPx4400, second)}));
  EXPECT_EQ(files.size(), before.size() + 2);
  for (const QString& pdf : files.mid(files.size() - 2)) {
    QFile output(pdf);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly)) << pdf.toStdString();
    EXPECT_TRUE(output.read(5) == "%PDF-") << pdf.toStdString();
  }
  // QDir::Hidden brings in names that begin with a dot, so an unfinished file is found under such
  // a name too.
  EXPECT_EQ(QDir(vprinter::ServerFolder() + "/out").entryList(QDir::Hidden | QDir::Files).filter(".partial"),
            QStringList{});
}

TEST_F(VirtualPrinterAccess, FolderOfAnotherUserIsRefused) {
  QTemporaryDir parent;
  const QString foreign = parent.filePath("foreign");
  ASSERT_TRUE(QDir().mkdir(foreign));
  // Giving the folder to nobody needs root, hence the fixture, which also supplies the ids.
  ASSERT_EQ(chown(QFile::encodeName(foreign).constData(), uid_, gid_), 0);
  EXPECT_FALSE(vprinter::RunVirtualPrinter({"start", foreign, "zarno-px4400"}));
  EXPECT_TRUE(QDir(foreign).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

}  // namespace
