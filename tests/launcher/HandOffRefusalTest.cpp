// Pictures a launcher program cannot be given: each is named in one message with its reason, the
// program gets the others and does not start when none is left.
#include "tests/launcher/LauncherFixture.h"

#include "platform/process/ChildReaper.h"
#include "tests/support/LogRecorder.h"

#include <QProgressDialog>

#include <cstring>

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(strerror(error)); }

class HandOffRefusalTest : public LauncherTest {
 protected:
  // The pictures in the work list, the `turned` ones turned by the user, all selected; their
  // paths by file name.
  QMap<QString, QString> LoadPictures(const QStringList& plain, const QStringList& turned) {
    QMap<QString, QString> paths;
    for (const QString& name : plain) Images().AddWorkImage(paths[name] = Picture(name), 0, 0, 0);
    for (const QString& name : turned) Images().AddWorkImage(paths[name] = Picture(name), 1, kEditTurned, 0);
    frame_->EnterWorkListMode(true);
    FinishLoading();
    for (CThumbItem* item : Images().CurrentChain().Visible()) item->selected = 1;
    frame_->UpdateCommandStates(false);
    return paths;
  }

  // A link to nothing at the name a picture's copy takes in the work folder; nothing may be
  // written through it.
  void PlantDanglingLink(const QString& copyName) {
    ASSERT_TRUE(QFile::link(Elsewhere(), app_->m_strWorkDir + "/" + copyName));
  }
  QString Elsewhere() const { return folder_ + "/elsewhere.jpg"; }

  // The message's first line, naming the program, then one line per refused picture.
  QStringList MessageLines(int message = 0) const { return presenter_.texts.value(message).split('\n'); }
  QString Heading(const QString& program) const { return FormatResText(LoadResString(5230), {program, ""}).chopped(1); }

  // No program was started: every child spawned has been reaped by now, and a recording
  // program records before it ends.
  bool NothingStarted() {
    return WaitUntil([] { return ChildReaper::Instance().WatchedCount() == 0; }) && recorder_.PendingRuns() == 0;
  }
};

TEST_F(HandOffRefusalTest, ACopyThatCannotBeWrittenAndAVanishedPictureAreNamedAndTheRestIsHandedOff) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  const QMap<QString, QString> paths = LoadPictures({"plain.jpg", "gone.jpg"}, {"turned.jpg"});
  QFile::remove(paths["gone.jpg"]);
  PlantDanglingLink("turned.jpg");

  QTest::mouseClick(launcher_->ButtonWidget(0), Qt::LeftButton);
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, Argv(viewer, {paths["plain.jpg"]}));
  ASSERT_EQ(presenter_.texts.size(), 1);
  const QStringList lines = MessageLines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], Heading("Viewer"));
  EXPECT_TRUE(lines[1].startsWith(paths["gone.jpg"] + " (" + Reason(ENOENT) + ")") ||
              lines[2].startsWith(paths["gone.jpg"] + " (" + Reason(ENOENT) + ")"));
  EXPECT_TRUE(lines.filter(QRegularExpression("^" + QRegularExpression::escape(paths["turned.jpg"]) + " \\(.+\\)$")).size() == 1)
      << lines.join('|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(Elsewhere()));
}

TEST_F(HandOffRefusalTest, WhenNoPictureCanGoTheProgramDoesNotStart) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  const QMap<QString, QString> paths = LoadPictures({"gone.jpg"}, {"turned.jpg"});
  QFile::remove(paths["gone.jpg"]);
  PlantDanglingLink("turned.jpg");

  // Through the main menu's own item, Tools > Open with > Viewer.
  QAction* item = MenuCascade()->menu()->actions().value(0);
  ASSERT_TRUE(item);
  item->trigger();
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_EQ(MessageLines().size(), 3);
  EXPECT_TRUE(NothingStarted());
  EXPECT_FALSE(QFileInfo::exists(Elsewhere()));
}

TEST_F(HandOffRefusalTest, ManyRefusedPicturesAreCountedPastTheFirstTen) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  QStringList names;
  for (int i = 0; i < 14; ++i) names << QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
  const QMap<QString, QString> paths = LoadPictures(names, {});
  for (const QString& path : paths) QFile::remove(path);
  const LogRecorder log;
  QTest::mouseClick(launcher_->ButtonWidget(0), Qt::LeftButton);
  const QStringList lines = MessageLines();
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[1], paths[names[0]] + " (" + Reason(ENOENT) + ")");
  EXPECT_EQ(lines[11], FormatResText(LoadResString(5231), {"4"}));
  EXPECT_TRUE(NothingStarted());
  // The log names every one, the four the box only counts too.
  const QStringList logged = LogRecorder::Of("pictavo.launcher");
  ASSERT_EQ(logged.size(), 14) << LogRecorder::Messages().join('\n').toStdString();
  EXPECT_EQ(logged[13], "pictavo.launcher: not handed to Viewer: " + paths[names[13]] + " (" + Reason(ENOENT) + ")");
}

// The copies' progress window is gone when the message comes, so nothing covers it.
TEST_F(HandOffRefusalTest, TheMessageComesAfterTheCopiesProgressWindowHasClosed) {
  const QString viewer = Program("tools/viewer");
  Start({"Viewer"}, {viewer});
  launcher_->SetCopyProgressDelay(0);
  LoadPictures({}, {"e1.jpg", "e2.jpg", "e3.jpg"});
  PlantDanglingLink("e2.jpg");
  qsizetype progressWindowsLeft = -1;
  QWidget* owner = nullptr;
  presenter_.onShow = [&](QWidget* shownOver) {
    owner = shownOver;
    progressWindowsLeft = frame_->findChildren<QProgressDialog*>().size();
  };
  QTest::mouseClick(launcher_->ButtonWidget(0), Qt::LeftButton);
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_EQ(progressWindowsLeft, 0);
  EXPECT_EQ(owner ? owner->window() : nullptr, frame_);
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv.size(), 3);  // the program and the two copies that were written
}

class QuorvinRefusalTest : public HandOffRefusalTest {
 protected:
  void SetUp() override {
    HandOffRefusalTest::SetUp();
    loader_ = Program("Zarno/Loader/QVLoader");
    Declare({Program("Zarno/Quorvin/Quorvin"), "2.0", loader_});
    Start({}, {});
  }
  QString CooperationFile() const { return app_->m_strWorkDir + "/QV_CoopRation.txt"; }
  QString loader_;
};

TEST_F(QuorvinRefusalTest, ALineBreakInAPathAndAFailedCopyAreNamedAndTheListHoldsOnlyFilesThatExist) {
  // The loader splits its list at either line end, so a carriage return is refused as a line feed is.
  const QMap<QString, QString> paths = LoadPictures({"plain.jpg", "two\nlines.jpg", "carriage\rreturn.jpg"}, {"turned.jpg"});
  PlantDanglingLink("turned.jpg");

  frame_->CommandAction(10030)->trigger();  // Tools > Quorvin
  const std::optional<LaunchRecord> run = recorder_.NextRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->argv, (QList<QByteArray>{QFile::encodeName(loader_), "-t", QFile::encodeName(CooperationFile())}));
  EXPECT_EQ(testenv::ReadTextFile(CooperationFile()), QFile::encodeName(paths["plain.jpg"]) + "\r\n");
  ASSERT_EQ(presenter_.texts.size(), 1);
  const QString message = presenter_.texts[0];
  EXPECT_TRUE(message.startsWith(Heading("Quorvin")));
  EXPECT_TRUE(message.contains(paths["two\nlines.jpg"] + " (" + LoadResString(5232) + ")"));
  EXPECT_TRUE(message.contains(paths["carriage\rreturn.jpg"] + " (" + LoadResString(5232) + ")"));
  EXPECT_TRUE(message.contains(paths["turned.jpg"] + " ("));
  EXPECT_FALSE(message.contains(paths["plain.jpg"]));
}

TEST_F(QuorvinRefusalTest, WhenNoPictureCanGoTheLoaderDoesNotStart) {
  LoadPictures({"two\nlines.jpg"}, {});
  frame_->CommandAction(10030)->trigger();
  ASSERT_EQ(presenter_.texts.size(), 1);
  EXPECT_TRUE(presenter_.texts[0].startsWith(Heading("Quorvin")));
  EXPECT_TRUE(NothingStarted());
  EXPECT_FALSE(QFile::exists(CooperationFile()));
}

}  // namespace
