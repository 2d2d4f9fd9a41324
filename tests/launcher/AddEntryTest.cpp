#include "launcher/AddEntry.h"

#include "app/MessageBox.h"
#include "app/ResString.h"
#include "launcher/LauncherEntries.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Sets the process-wide resources and message box presenter for each test and takes both away
// afterwards.
class AddEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&presenter_);
    folder_ = testenv::MakeTempDir("add-entry");
  }
  void TearDown() override {
    // The presenter is a member of this fixture, so it is unregistered before it is destroyed.
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }

  // Makes an executable stub holding only a shebang line; the owner's execute permission is what
  // makes it a program.
  QString Program(const QString& relative) {
    const QString path = folder_ + "/" + relative;
    testenv::WriteTextFile(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  QString Entry(const QString& name, const QByteArray& body) {
    const QString path = folder_ + "/" + name;
    testenv::WriteTextFile(path, "[Desktop Entry]\n" + body);
    return path;
  }
  // The target is not checked, so this can also make the dangling link one case needs.
  QString Link(const QString& name, const QString& target) {
    QFile::link(target, folder_ + "/" + name);
    return folder_ + "/" + name;
  }

  RecordingPresenter presenter_;
  QString folder_;
};

TEST_F(AddEntryTest, DroppedFilesBecomeEntriesByTheDesktopRules) {
  const QString tool = Program("bin/tool");
  const QString spaced = Program("my apps/photo tool");
  const QString dotted = Program("bin/photo.tool.v2");
  const QString hidden = Program("bin/.tool");
  const QString helper = Program("bin/helper");
  const QString onPath = Program("path/pathtool");
  qputenv("PATH", QFile::encodeName(folder_ + "/path:") + qgetenv("PATH"));
  const QString linked = Program("bin/linked");
  Link("hop1", linked);
  const QString chain = Link("My Link.v1", folder_ + "/hop1");
  testenv::WriteTextFile(folder_ + "/notes.txt", "text");
  struct Case {
    const char* name;
    QString dropped;
    AddOutcome outcome;
    QString wantName, wantPath;
  };
  const Case cases[] = {
      {"entry with %U", Entry("a.desktop", "Type=Application\nName=Viewer One\nName[de]=Betrachter\nExec=" +
                                               QFile::encodeName(tool) + " %U\n"),
       AddOutcome::Added, "Viewer One", tool},
      {"quoted path", Entry("b.DESKTOP", "Type=Application\nName=Photo\nExec=\"" + QFile::encodeName(spaced) + "\" %F\n"),
       AddOutcome::Added, "Photo", spaced},
      {"kept out of menus", Entry("h.desktop", "Type=Application\nName=Helper\nNoDisplay=true\nTerminal=false\nExec=" +
                                                    QFile::encodeName(helper) + " %U\n"),
       AddOutcome::Added, "Helper", helper},
      {"name on PATH", Entry("c.desktop", "Type=Application\nName=Path\\nTool\nExec=pathtool\n"), AddOutcome::Added,
       "Path Tool", onPath},
      {"fixed argument", Entry("d.desktop", "Type=Application\nName=D\nExec=" + QFile::encodeName(dotted) + " --new %f\n"),
       AddOutcome::NotAProgram, {}, {}},
      {"not an application", Entry("e.desktop", "Type=Link\nName=E\nURL=https://example.org\n"), AddOutcome::NotAProgram,
       {}, {}},
      {"hidden entry", Entry("f.desktop", "Type=Application\nName=F\nHidden=true\nExec=" + QFile::encodeName(dotted) + "\n"),
       AddOutcome::NotAProgram, {}, {}},
      {"no Exec", Entry("g.desktop", "Type=Application\nName=G\n"), AddOutcome::NotAProgram, {}, {}},
      {"link chain", chain, AddOutcome::Added, "My Link", linked},
      {"dangling link", Link("dangling", folder_ + "/nothing"), AddOutcome::NotAProgram, {}, {}},
      {"text file", folder_ + "/notes.txt", AddOutcome::NotAProgram, {}, {}},
      {"several dots", dotted, AddOutcome::Added, "photo", dotted},
      {"dot first", hidden, AddOutcome::Added, ".tool", hidden},
      {"same program again", Link("again", dotted), AddOutcome::Duplicate, {}, {}},
  };
  QStringList names, paths;
  LauncherEntries entries(names, paths);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = entries.Count();
    EXPECT_EQ(AddEntryFromFile(entries, c.dropped), c.outcome);
    if (c.outcome != AddOutcome::Added) {
      EXPECT_EQ(entries.Count(), before);
      continue;
    }
    ASSERT_EQ(entries.Count(), before + 1);
    EXPECT_EQ(names.last(), c.wantName);
    EXPECT_EQ(QFileInfo(paths.last()).canonicalFilePath(), QFileInfo(c.wantPath).canonicalFilePath());
    EXPECT_FALSE(entries.Icon(before).isNull());
  }
  EXPECT_TRUE(presenter_.texts.isEmpty());  // all of these pass silently
}

TEST_F(AddEntryTest, QuorvinUnstorablePathsAndAnEleventhEntryAreRefused) {
  QStringList names, paths;
  LauncherEntries entries(names, paths);
  // The refusal goes by file name: case and extension do not matter here, and the companion
  // QVLoader is refused as well.
  EXPECT_EQ(AddEntryFromFile(entries, Program("q/quorvin.EXE")), AddOutcome::QuorvinRefused);
  EXPECT_EQ(AddEntryFromFile(entries, Program("q/QVLoader")), AddOutcome::QuorvinRefused);
  EXPECT_EQ(presenter_.texts, QStringList(2, FormatResText(LoadResString(5176), {})));
  // Emptied so that the next checks count only the messages about unstorable paths.
  presenter_.texts.clear();

  const QString broken = Program("line\nbreak");
  const QString blank = Program("tool ");
  // One folder name may hold 255 bytes on common Linux file systems, so 240 letters can still be
  // created. The whole path is then 246 characters longer than the temporary folder's, which is
  // too long for an entry.
  const QString deep = Program(QString(240, 'd') + "/tool");
  for (const QString& path : {broken, blank, deep}) EXPECT_EQ(AddEntryFromFile(entries, path), AddOutcome::Unstorable);
  EXPECT_EQ(presenter_.texts.size(), 3);
  EXPECT_EQ(presenter_.texts[0], FormatResText(LoadResString(5045), {broken}));
  // No refusal took a place, so the ten programs below fill the list exactly and the eleventh
  // meets the limit.
  EXPECT_EQ(entries.Count(), 0);

  for (int i = 0; i < 10; ++i) EXPECT_EQ(AddEntryFromFile(entries, Program(QString("ten/p%1").arg(i))), AddOutcome::Added);
  EXPECT_EQ(AddEntryFromFile(entries, Program("ten/eleventh")), AddOutcome::Full);
  EXPECT_EQ(names.size(), 10);
}

// A button starts its program without a terminal and with every selected picture in one start:
// an entry that asks otherwise is refused, saying why, whichever way it comes.
TEST_F(AddEntryTest, EntriesThatAskForATerminalOrOneFilePerStartAreRefusedWithTheirMessage) {
  const QString tool = Program("bin/tool");
  const QByteArray exec = "Exec=" + QFile::encodeName(tool);
  struct Case {
    const char* name;
    QString dropped;
    uint32_t stringId;
    QString shownName;
  };
  const QString terminal = Entry("vim.desktop", "Type=Application\nName=Vim\nTerminal=true\n" + exec + " %F\n");
  const Case cases[] = {
      {"terminal", terminal, 5233, "Vim"},
      {"link to a terminal entry", Link("editor link", terminal), 5233, "editor link"},
      {"one file", Entry("one.desktop", "Type=Application\nName=One File\n" + exec + " %f\n"), 5234, "One File"},
      {"one URL", Entry("url.desktop", "Type=Application\nName=One URL\n" + exec + " %u\n"), 5234, "One URL"},
  };
  QStringList names, paths;
  LauncherEntries entries(names, paths);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presenter_.texts.clear();
    EXPECT_EQ(AddEntryFromFile(entries, c.dropped), AddOutcome::StartedOtherwise);
    EXPECT_EQ(presenter_.texts, QStringList{FormatResText(LoadResString(c.stringId), {c.shownName})});
    EXPECT_EQ(entries.Count(), 0);
  }
}

TEST_F(AddEntryTest, TheIconIsTheOneTheEntryNamesInTheIconTheme) {
  const QString themes = testenv::MakeTempDir("icon-theme");
  QDir().mkpath(themes + "/pictavotest/32x32/apps");
  // A fixed size of 32 matches the 32 pixel request below, so the icon comes back unscaled and can
  // be compared pixel by pixel.
  testenv::WriteTextFile(themes + "/pictavotest/index.theme",
                         "[Icon Theme]\nName=pictavotest\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(QColor(10, 200, 30));
  // The upper half gets a second colour, so a flipped picture or a plain substitute would not
  // compare equal.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) picture.setPixelColor(x, y, QColor(200, 10, 90));
  ASSERT_TRUE(picture.save(themes + "/pictavotest/32x32/apps/pictavo-test-app.png"));
  // The icon theme belongs to the whole process, so the old settings are kept here and put back
  // after the comparison.
  const QStringList oldPaths = QIcon::themeSearchPaths();
  const QString oldTheme = QIcon::themeName();
  QIcon::setThemeSearchPaths({themes});
  QIcon::setThemeName("pictavotest");

  const QString tool = Program("bin/iconic");
  QStringList names, paths;
  LauncherEntries entries(names, paths);
  ASSERT_EQ(AddEntryFromFile(entries, Entry("iconic.desktop", "Type=Application\nName=Iconic\nIcon=pictavo-test-app\nExec=" +
                                                                   QFile::encodeName(tool) + "\n")),
            AddOutcome::Added);
  // QImage treats pictures of different formats as unequal, so the icon is brought to the format
  // of `picture` first.
  const QImage shown = entries.Icon(0).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shown, picture);
  QIcon::setThemeSearchPaths(oldPaths);
  QIcon::setThemeName(oldTheme);
}

// An Icon naming a FIFO, socket, folder or device is never read (Qt would wait on the FIFO for
// ever when the bar is drawn); a link to a picture file is read as the file.
TEST_F(AddEntryTest, AnIconFileThatIsNoRegularFileIsNeverRead) {
  const QString icons = testenv::MakeTempDir("icon-files");
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(QColor(200, 10, 90));
  ASSERT_TRUE(picture.save(icons + "/real.png"));
  ASSERT_TRUE(QFile::link(icons + "/real.png", icons + "/linked.png"));
  const QString tool = Program("bin/iconic");
  std::vector<testenv::NonRegularFile> files = testenv::MakeNonRegularFiles(icons, ".png");
  ASSERT_FALSE(files.empty());
  files.push_back({"link to a picture", icons + "/linked.png"});
  for (const auto& [kind, path] : files) {
    SCOPED_TRACE(kind.toStdString());
    QStringList names, paths;
    LauncherEntries entries(names, paths);
    const QString entry = Entry("iconic.desktop", "Type=Application\nName=Iconic\nIcon=" + QFile::encodeName(path) +
                                                      "\nExec=" + QFile::encodeName(tool) + "\n");
    ASSERT_EQ(AddEntryFromFile(entries, entry), AddOutcome::Added);
    const QImage shown = entries.Icon(0).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown == picture, path.endsWith("linked.png"));
  }
}

}  // namespace
