#include "mainwnd/ToolbarEx.h"

#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "tests/mainwnd/ActiveWindow.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Fill colours of the three strips' pictures.
const QRgb kNormalFill = qRgb(0x5B, 0x9B, 0xD5);
const QRgb kHotFill = qRgb(0xF0, 0xA0, 0x30);
const QRgb kDisabledFill = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kMagenta = qRgb(255, 0, 255);

int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  }
  return count;
}

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    toolbar_ = new CToolbarEx(&window_);
    ASSERT_TRUE(toolbar_->Build(*CurrentResources()));
    window_.addToolBar(toolbar_);
    window_.setCentralWidget(new QWidget);
    window_.resize(700, 300);
    ASSERT_TRUE(ShowActive(window_));
  }
  void TearDown() override { SetCurrentResources(nullptr); }

  QImage Shown(int command) const { return toolbar_->ButtonFor(command)->grab().toImage(); }

  QMainWindow window_;
  CToolbarEx* toolbar_ = nullptr;
};

// Whether some aligned 2 x 2 block of the picture holds more than one colour: a detail finer
// than a logical pixel, which a 1x picture blown up to twice its size never has.
bool HasDetailFinerThanALogicalPixel(const QImage& picture) {
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y + 1 < argb.height(); y += 2) {
    for (int x = 0; x + 1 < argb.width(); x += 2) {
      const QRgb corner = argb.pixel(x, y);
      if (argb.pixel(x + 1, y) != corner || argb.pixel(x, y + 1) != corner || argb.pixel(x + 1, y + 1) != corner) return true;
    }
  }
  return false;
}

// On a screen of twice the density a button draws the picture painted at 2x: twice the pixels
// per side for the same logical size, with details of one device pixel. At 1x it draws the
// strip's own picture.
TEST_F(ToolbarTest, AtTwiceTheDensityTheButtonPicturesHaveTwiceThePixelsPerSide) {
  const QImage strip = LoadMaskedBitmap(*CurrentResources(), CToolbarEx::kNormalStrip).toImage();
  const QList<int> commands = CToolbarEx::ButtonCommands();
  for (int image = 0; image < commands.size(); ++image) {
    const QToolButton* button = toolbar_->ButtonFor(commands[image]);
    ASSERT_EQ(button->iconSize(), QSize(CToolbarEx::kImageSize, CToolbarEx::kImageSize));
    const QPixmap single = button->icon().pixmap(button->iconSize(), 1.0);
    const QPixmap twice = button->icon().pixmap(button->iconSize(), 2.0);
    EXPECT_EQ(single.toImage(), strip.copy(image * CToolbarEx::kImageSize, 0, 24, 24)) << commands[image];
    EXPECT_EQ(twice.size(), QSize(48, 48)) << commands[image];
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(24, 24)) << commands[image];
    EXPECT_TRUE(HasDetailFinerThanALogicalPixel(twice.toImage())) << commands[image];
  }
}

TEST_F(ToolbarTest, EighteenPositionsInBarOrder) {
  const QList<QAction*> positions = toolbar_->actions();
  ASSERT_EQ(positions.size(), 18);
  const QList<int> expected = {10041, 0, 10045, 10015, 0, 10019, 10020, 10003, 10004,
                               10046, 10047, 0, 10022, 10023, 10024, 0, 10032, 10033};
  for (int i = 0; i < positions.size(); ++i) {
    if (expected[i] == 0)
      EXPECT_TRUE(positions[i]->isSeparator()) << i;
    else
      EXPECT_EQ(positions[i]->data().toInt(), expected[i]) << i;
  }
  EXPECT_EQ(toolbar_->iconSize(), QSize(24, 24));
}

TEST_F(ToolbarTest, ButtonShowsNormalHotAndDisabledPictures) {
  const int select = 10019;
  QImage shown = Shown(select);
  EXPECT_GT(CountColour(shown, kNormalFill), 0);
  EXPECT_EQ(CountColour(shown, kMagenta), 0) << "magenta is the strips' transparent colour";

  QToolButton* button = toolbar_->ButtonFor(select);
  QTest::mouseMove(button, button->rect().center());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(button, &enter);
  ASSERT_TRUE(button->underMouse() || button->testAttribute(Qt::WA_UnderMouse));
  shown = Shown(select);
  EXPECT_GT(CountColour(shown, kHotFill), 0);
  EXPECT_EQ(CountColour(shown, kNormalFill), 0);

  toolbar_->SetCommandEnabled(select, false);
  EXPECT_FALSE(toolbar_->IsCommandEnabled(select));
  shown = Shown(select);
  EXPECT_GT(CountColour(shown, kDisabledFill), 0);
  EXPECT_EQ(CountColour(shown, kHotFill), 0);
}

TEST_F(ToolbarTest, LeftClickReportsTheCommandOnlyWhileEnabled) {
  QSignalSpy commands(toolbar_, &CToolbarEx::CommandTriggered);
  QTest::mouseClick(toolbar_->ButtonFor(10003), Qt::LeftButton);
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands[0][0].toInt(), 10003);

  toolbar_->SetCommandEnabled(10003, false);
  QTest::mouseClick(toolbar_->ButtonFor(10003), Qt::LeftButton);
  EXPECT_EQ(commands.count(), 1);
}

TEST_F(ToolbarTest, RightButtonDoesNothing) {
  QSignalSpy commands(toolbar_, &CToolbarEx::CommandTriggered);
  QWindow* window = window_.windowHandle();
  // Through the window, as the pointer does: a right click there also asks for a context menu.
  for (QWidget* target : {static_cast<QWidget*>(toolbar_->ButtonFor(10015)), static_cast<QWidget*>(toolbar_)}) {
    const QPoint where = target->mapTo(&window_, QPoint(3, 3));
    for (const bool twice : {false, true}) {
      if (twice)
        QTest::mouseDClick(window, Qt::RightButton, {}, where);
      else
        QTest::mouseClick(window, Qt::RightButton, {}, where);
      QApplication::processEvents();
      QWidget* menu = QApplication::activePopupWidget();
      EXPECT_EQ(menu, nullptr) << "no menu of bars opens";
      if (menu) menu->close();
    }
  }
  EXPECT_EQ(commands.count(), 0);
  EXPECT_FALSE(toolbar_->ButtonFor(10015)->isDown());
}

TEST_F(ToolbarTest, CheckMarksAreSetByTheFrameNotByClicks) {
  toolbar_->SetCommandChecked(10022, true);
  toolbar_->SetCommandChecked(10023, false);
  EXPECT_TRUE(toolbar_->IsCommandChecked(10022));
  EXPECT_TRUE(toolbar_->ButtonFor(10022)->isChecked());

  QSignalSpy commands(toolbar_, &CToolbarEx::CommandTriggered);
  QTest::mouseClick(toolbar_->ButtonFor(10023), Qt::LeftButton);
  QTest::mouseClick(toolbar_->ButtonFor(10022), Qt::LeftButton);
  EXPECT_EQ(commands.count(), 2);
  EXPECT_FALSE(toolbar_->IsCommandChecked(10023));
  EXPECT_TRUE(toolbar_->IsCommandChecked(10022));
}

TEST(ToolbarLanguages, EveryLanguageBuildsTheBarWithATooltipOnEveryButton) {
  for (const char* code : {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"}) {
    const auto library = ResourceLibrary::Load(code);
    ASSERT_NE(library, nullptr) << code;
    CToolbarEx toolbar;
    EXPECT_TRUE(toolbar.Build(*library)) << code;
    for (int command : CToolbarEx::ButtonCommands()) {
      const QToolButton* button = toolbar.ButtonFor(command);
      ASSERT_NE(button, nullptr) << code << " " << command;
      EXPECT_FALSE(button->toolTip().isEmpty()) << code << " " << command;
    }
  }
}

}  // namespace
