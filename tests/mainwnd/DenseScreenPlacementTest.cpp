// Starts with the placements another session left in the settings file, on whatever screen
// this run has: ctest runs these at scale 1 and, through QT_SCALE_FACTOR, on a dense screen at
// scales 1.25 to 3. The main window and the preview open whole on the screen, title bar and all,
// and what the end of the run writes back lies on the screen.
#include "app/SettingsFile.h"
#include "mainwnd/CommandIds.h"
#include "tests/mainwnd/MainFrameFixture.h"
#include "tests/support/WindowDriver.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

struct Placements {
  const char* what;
  WindowPlacementRecord mainWindow;
  WindowPlacementRecord preview;
};

QString Describe(const RECT& rect) {
  return QStringLiteral("(%1, %2, %3, %4)").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom);
}

// Whether the record's rectangle lies on a screen of `size` (logical pixels) and says so.
bool OnScreen(const WindowPlacementRecord& record, const QSize& size) {
  const RECT& r = record.rect;
  return r.left >= 0 && r.top >= 0 && r.right <= size.width() && r.bottom <= size.height() && !r.IsEmpty() &&
         QSize(record.screenWidth, record.screenHeight) == size;
}

class DenseScreenPlacementTest : public MainFrameTest {
 protected:
  void SetUp() override { Prepare("dense-screen"); }

  // The settings file as the other session left it, read as start-up reads it.
  void StartWith(const Placements& saved) {
    app_.reset();
    AppSettings settings;
    ApplyDefaultSettings(&settings);
    settings.mainWindow = saved.mainWindow;
    settings.preview = saved.preview;
    ASSERT_TRUE(WriteSettingsFile(folder_ + "/Vardeno.ini", settings));
    StartMainWindow([](CKestoApp& app) { ASSERT_TRUE(ReadSettingsFile(app.m_strIniPath, &app.m_settings)); });
  }

  // The preview as the user opens it: a picture clicked in the work list, Image > Preview.
  QRect PreviewFrameFromTheMenu() {
    LoadWorkList({"dense.jpg"});
    const RECT cell = Item("dense.jpg")->cellRect;
    QTest::mouseClick(frame_->ThumbView()->viewport(), Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    QRect shown;
    ModalDialogDriver preview("PreviewWindow", {[&](QDialog& window) {
                                EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
                                shown = window.frameGeometry();
                                window.reject();
                              }});
    Choose(cmd::kPreview);
    EXPECT_EQ(preview.windowsSeen, 1);
    return shown;
  }
};

TEST_F(DenseScreenPlacementTest, SavedPlacementsOpenWholeOnTheScreenAndAreWrittenBackOnIt) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  const QSize size = screen->geometry().size();
  const Placements cases[] = {
      {"the first-run placements of a 1600 x 1000 screen at scale 1",
       {{150, 150, 1100, 800}, kWindowStateNormal, 1600, 1000},
       {{161, 235, 1139, 994}, kWindowStateNormal, 1600, 1000}},
      {"rectangles of the device size read as logical ones, above and left of this very screen",
       {{-698, -410, 2302, 1490}, kWindowStateNormal, size.width(), size.height()},
       {{-20, -215, 2980, 1685}, kWindowStateNormal, size.width(), size.height()}},
  };
  for (const Placements& saved : cases) {
    SCOPED_TRACE(saved.what);
    StartWith(saved);
    EXPECT_TRUE(area.contains(frame_->frameGeometry())) << frame_->frameGeometry().x() << "," << frame_->frameGeometry().y()
                                                        << " " << frame_->frameGeometry().width() << "x"
                                                        << frame_->frameGeometry().height();
    const QRect preview = PreviewFrameFromTheMenu();
    EXPECT_TRUE(area.contains(preview)) << preview.x() << "," << preview.y() << " " << preview.width() << "x"
                                        << preview.height();

    frame_->close();
    AppSettings written;
    ASSERT_TRUE(ReadSettingsFile(folder_ + "/Vardeno.ini", &written));
    EXPECT_TRUE(OnScreen(written.mainWindow, size)) << Describe(written.mainWindow.rect).toStdString();
    EXPECT_TRUE(OnScreen(written.preview, size)) << Describe(written.preview.rect).toStdString();
  }
}

}  // namespace
