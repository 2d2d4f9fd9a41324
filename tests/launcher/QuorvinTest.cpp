/*
 * Checks how the program declared in the installation key becomes entry 0 of the launcher and what
 * command 10030 then does. The key has to be written before the main window starts, as the entries
 * are matched against it while the lower pane is created. With pictures selected, version 2.0.1
 * starts the loader with a file that lists them and 1.9 is refused with a message; without a
 * selection the program itself starts. The RegisterQuorvin tests need no window and call the entry
 * and version code directly.
 */
#include "tests/launcher/LauncherFixture.h"

#include "launcher/LauncherEntries.h"

namespace {

class QuorvinTest : public LauncherTest {
 protected:
  // Without the loader the key still names the same path, but no program is put there: declared
  // yet missing, which is not the same as an empty path.
  void Install(const QString& version, bool withLoader = true) {
    exe_ = Program("Zarno/Quorvin/Quorvin");
    loader_ = withLoader ? Program("Zarno/Loader/QVLoader") : folder_ + "/Zarno/Loader/QVLoader";
    Declare({exe_, version, loader_});
  }
  QString CooperationFile() const { return folder_ + "/work/QV_CoopRation.txt"; }

  QString exe_, loader_;
};

TEST_F(QuorvinTest, Version2ReceivesTheSelectionThroughItsLoaderAndTheCooperationFile) {
  Install("2.0.1");
  Start({}, {});
  ASSERT_TRUE(launcher_->QuorvinFirst());
  EXPECT_TRUE(frame_->IsCommandEnabled(10030));
  EXPECT_FALSE(MenuCascade()->isEnabled());  // nothing besides the poster application
  // Old content shows that the list is written afresh: had the paths been appended, "stale" would
  // still head the file.
  testenv::WriteTextFile(CooperationFile(), "stale\r\n");
  const QStringList paths = LoadSelected({"a b.jpg", "it's.jpg", "\u00fcn\u00ef.jpg"});

  frame_->CommandAction(10030)->trigger();  // Tools > Quorvin
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, (QList<QByteArray>{QFile::encodeName(loader_), "-t", QFile::encodeName(CooperationFile())}));
  // The loader runs in its own folder, not in that of the program or of the pictures.
  EXPECT_EQ(run->cwd, QFile::encodeName(folder_ + "/Zarno/Loader"));
  // One path a line, as raw file name bytes ending in CR LF and without quotes, so "a b.jpg" keeps
  // its space as it is.
  QByteArray expected;
  for (const QString& path : paths) expected += QFile::encodeName(path) + "\r\n";
  EXPECT_EQ(testenv::ReadTextFile(CooperationFile()), expected);
  EXPECT_TRUE(presenter_.texts.isEmpty());
}

TEST_F(QuorvinTest, WithoutSelectionQuorvinStartsAloneLikeAnyProgram) {
  Install("2.0");
  Start({}, {});
  frame_->CommandAction(10030)->trigger();
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, QList<QByteArray>{QFile::encodeName(exe_)});
  // The list is written only for a selection, so a start without one leaves no file behind.
  EXPECT_FALSE(QFile::exists(CooperationFile()));
}

TEST_F(QuorvinTest, Version1IsRefusedWithItsMessageAndNothingStarts) {
  Install("1.9");
  Start({}, {});
  LoadSelected({"one.jpg"});
  frame_->CommandAction(10030)->trigger();
  EXPECT_EQ(presenter_.texts, QStringList{FormatResText(LoadResString(5000), {})});
  // Gives a wrongly started program time to leave its record before the pending runs are counted.
  QTest::qWait(200);
  EXPECT_EQ(recorder_.PendingRuns(), 0);
  EXPECT_FALSE(QFile::exists(CooperationFile()));
  // A refused version keeps its place as entry 0, whereas a missing loader costs Quorvin the
  // entry.
  EXPECT_TRUE(launcher_->QuorvinFirst());
}

TEST_F(QuorvinTest, AMissingLoaderIsReportedAndQuorvinLosesEntryZeroAndItsFlag) {
  Install("3.0", false);
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  LoadSelected({"one.jpg"});
  frame_->CommandAction(10030)->trigger();
  ASSERT_EQ(presenter_.texts.size(), 1);
  // The expected text is cut at its first opening bracket, so whatever the message says from there
  // on is not compared.
  EXPECT_TRUE(presenter_.texts[0].startsWith(FormatResText(LoadResString(5044), {loader_, ""}).section('(', 0, 0)));
  EXPECT_FALSE(launcher_->QuorvinFirst());
  EXPECT_FALSE(frame_->IsCommandEnabled(10030));
  EXPECT_FALSE(frame_->CommandAction(10030)->isEnabled());  // the menu item is greyed
  EXPECT_EQ(app_->m_settings.launcherPaths, QStringList{viewer});
  // "Viewer" was entry 1 behind Quorvin; it has moved up to entry 0 and so to command 14000.
  EXPECT_EQ(CascadeCommands(MenuCascade()), QList<int>{14000});
  // The bar shows the one program left.
  EXPECT_TRUE(WaitUntil([&] { return launcher_->actions().size() == 1; }));
  EXPECT_EQ(launcher_->actions()[0]->text(), "Viewer");
}

TEST_F(QuorvinTest, AFolderDeclaredAsTheProgramPutsNoQuorvinOnTheBar) {
  const QString viewer = Program("tools/viewer");
  // The root folder exists and normally has its execute bits set, so looking at existence and that
  // bit alone would take it for a program.
  Declare({"/", "2.0", Program("Zarno/Loader/QVLoader")});
  Start({"Viewer"}, {viewer});
  EXPECT_FALSE(launcher_->QuorvinFirst());
  EXPECT_FALSE(frame_->IsCommandEnabled(10030));
  ASSERT_EQ(launcher_->actions().size(), 1);
  EXPECT_EQ(launcher_->actions()[0]->text(), "Viewer");
  EXPECT_EQ(app_->m_settings.launcherPaths, QStringList{viewer});
}

// The entries read from the settings against the installation, at the lower pane's creation.
TEST(RegisterQuorvin, TheEntriesFollowTheInstallation) {
  const QString folder = testenv::MakeTempDir("register");
  // The owner's execute bit is what sets these files apart from notRunnable, which has the same
  // content.
  const auto program = [&](const QString& name) {
    const QString path = folder + "/" + name;
    testenv::WriteTextFile(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  };
  const QString notRunnable = folder + "/plain/Quorvin";
  testenv::WriteTextFile(notRunnable, "#!/bin/sh\n");
  const QString quorvin = program("Quorvin");
  const QString moved = program("new/Quorvin.exe");
  QStringList ten, tenPaths;
  for (int i = 0; i < 10; ++i) {
    ten << QString("P%1").arg(i);
    tenPaths << program(QString("p%1").arg(i));
  }
  struct Case {
    const char* name;
    QuorvinInstallation installation;
    QStringList names, paths;
    QStringList wantNames, wantPaths;
    bool wantFirst;
  };
  const QuorvinInstallation installed{true, quorvin, "2.0", "/x/QVLoader"};
  // Names and paths pair up by position. In "ten others" Quorvin goes in front of P0 to P9 and the
  // list stays at ten, so P9 drops out. In "unpaired names" P2 has no path and goes. "moved
  // installation" has an empty loader path and still puts Quorvin first, so the loader has no say
  // here.
  const Case cases[] = {
      {"no key, Quorvin stored", {}, {"Quorvin", "P0"}, {quorvin, tenPaths[0]}, {"P0"}, {tenPaths[0]}, false},
      {"empty list", installed, {}, {}, {"Quorvin"}, {quorvin}, true},
      {"ten others", installed, ten, tenPaths, QStringList{"Quorvin"} + ten.mid(0, 9),
       QStringList{quorvin} + tenPaths.mid(0, 9), true},
      {"moved installation", {true, moved, "2.0", {}}, {"Quorvin", "P0"}, {quorvin, tenPaths[0]}, {"Quorvin", "P0"},
       {moved, tenPaths[0]}, true},
      {"vanished entry", installed, {"Gone", "P1"}, {folder + "/gone", tenPaths[1]}, {"Quorvin", "P1"},
       {quorvin, tenPaths[1]}, true},
      {"vanished Quorvin", {true, folder + "/old/Quorvin", "2.0", {}}, {"P1"}, {tenPaths[1]}, {"P1"}, {tenPaths[1]}, false},
      {"a folder declared", {true, "/", "2.0", {}}, {"P1"}, {tenPaths[1]}, {"P1"}, {tenPaths[1]}, false},
      {"a folder declared, Quorvin stored", {true, folder, "2.0", {}}, {"Quorvin", "P1"}, {quorvin, tenPaths[1]},
       {"P1"}, {tenPaths[1]}, false},
      {"a file that cannot run", {true, notRunnable, "2.0", {}}, {}, {}, {}, {}, false},
      {"unpaired names", {}, {"P1", "P2"}, {tenPaths[1]}, {"P1"}, {tenPaths[1]}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // LauncherEntries changes the two lists it is given, so each case works on copies and the
    // results are read from them afterwards.
    QStringList names = c.names, paths = c.paths;
    LauncherEntries entries(names, paths);
    entries.RegisterQuorvin(c.installation);
    EXPECT_EQ(names, c.wantNames);
    EXPECT_EQ(paths, c.wantPaths);
    EXPECT_EQ(entries.QuorvinFirst(), c.wantFirst);
  }
}

TEST(RegisterQuorvin, MajorVersionIsTheNumberBeforeTheFirstDot) {
  // The whole number counts, so "10.3.1" gives 10 and not 1; where no number stands before the
  // first dot, as in ".5" or "abc", the result is 0.
  const std::pair<QString, int> cases[] = {{"2.0", 2}, {"10.3.1", 10}, {"1", 1}, {"abc", 0}, {"", 0}, {".5", 0}};
  for (const auto& [text, major] : cases) EXPECT_EQ(MajorVersion(text), major) << text.toStdString();
}

}  // namespace
