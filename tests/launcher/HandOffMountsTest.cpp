// Hand-off with the work folder on a full or a read-only disk, mounted in a private namespace;
// run elsewhere these are skipped, saying why.
#include "tests/launcher/LauncherFixture.h"

#include "tests/support/PrivateMounts.h"

#include <cstring>

namespace {

class HandOffMountsTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
    viewer_ = Program("tools/viewer");
    Start({"Viewer"}, {viewer_});
    mounted_ = app_->m_strWorkDir;
  }
  void TearDown() override {
    if (!mounted_.isEmpty()) privatemounts::Unmount(mounted_);
    LauncherTest::TearDown();
  }

  // One unedited picture and two turned ones, all selected.
  void LoadPictures() {
    plain_ = Picture("plain.jpg");
    Images().AddWorkImage(plain_, 0, 0, 0);
    for (const QString name : {"t1.jpg", "t2.jpg"}) {
      const QString path = folder_ + "/" + name;
      ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::NoisePicture(300, 200, 28)));
      Images().AddWorkImage(path, 1, kEditTurned, 0);
      turned_ << path;
    }
    frame_->EnterWorkListMode(true);
    FinishLoading();
    for (CThumbItem* item : Images().CurrentChain().Visible()) item->selected = 1;
    frame_->UpdateCommandStates(false);
  }

  QString viewer_, mounted_, plain_;
  QStringList turned_;
};

TEST_F(HandOffMountsTest, OnAFullOrReadOnlyWorkFolderTheCopiesAreNamedWithTheReasonAndTheRestIsHandedOff) {
  struct Case {
    const char* name;
    bool readOnly;
    int error;
  };
  const Case cases[] = {{"full", false, ENOSPC}, {"read-only", true, EROFS}};
  LoadPictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    privatemounts::Unmount(mounted_);
    ASSERT_EQ(privatemounts::MountTmpfs(mounted_, 48, c.readOnly), "");
    presenter_.texts.clear();

    QTest::mouseClick(launcher_->ButtonWidget(0), Qt::LeftButton);
    const std::optional<LaunchRecord> run = recorder_.NextRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->argv, Argv(viewer_, {plain_}));
    ASSERT_EQ(presenter_.texts.size(), 1);
    const QString reason = QString::fromLocal8Bit(strerror(c.error));
    for (const QString& path : turned_)
      EXPECT_TRUE(presenter_.texts[0].contains(path + " (" + reason + ")")) << presenter_.texts[0].toStdString();
    // No half-written copy is left to fill the disk further.
    EXPECT_EQ(QDir(mounted_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  }
}

}  // namespace
