/*
 * Drives a CBitmapSwitch through focus, mouse, key and enabling events and identifies the picture
 * it shows by the colour of one pixel in a grabbed image. The fixture puts the button in a window
 * beside a plain push button that holds the focus, so a test starts with the switch enabled,
 * unfocused and unpressed. The pictures come from the "409" resources, which must be current
 * before the bitmaps are set.
 */
#include "mainwnd/controls/BitmapSwitch.h"

#include "platform/resources/ResourceLibrary.h"
#include "tests/mainwnd/ActiveWindow.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Centre colours of the move-up pictures: normal 562, focused 563, pressed 564, disabled 565.
const QRgb kNormal = qRgb(0x40, 0x40, 0x40);
const QRgb kFocus = qRgb(0x1E, 0x64, 0xC8);
const QRgb kPressed = qRgb(0x00, 0x00, 0x00);
const QRgb kDisabled = qRgb(0xA0, 0xA0, 0xA0);
const QPoint kPictureCentre(12, 12);
// In the button's own coordinates, well within its 40 by 40 area.
const QPoint kInside(20, 20);

class BitmapSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    window_.resize(240, 80);
    // The window is the Qt parent of both buttons and deletes them, so the fixture keeps plain
    // pointers.
    button_ = new CBitmapSwitch(&window_);
    button_->setGeometry(10, 10, 40, 40);
    other_ = new QPushButton("other", &window_);
    other_->setGeometry(120, 10, 80, 30);
    // The arguments run normal, pressed, focused, disabled, so 564 comes before 563.
    ASSERT_TRUE(button_->SetBitmaps(562, 564, 563, 565));
    ASSERT_TRUE(button_->ShowBitmap(562));
    ASSERT_TRUE(ShowActive(window_));
    // Activating the window can hand the focus to the switch, which would then start with its
    // focus picture.
    other_->setFocus();
  }
  void TearDown() override { SetCurrentResources(nullptr); }

  QRgb ShownColour() const { return button_->grab().toImage().pixel(kPictureCentre); }

  // The event goes straight to the button and the real cursor stays put. `position` is relative to
  // the button and may lie outside it, and `held` is what tells a drag from a hover.
  void MoveMouse(QPoint position, Qt::MouseButtons held) {
    QMouseEvent move(QEvent::MouseMove, position, button_->mapToGlobal(position), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(button_, &move);
  }

  QWidget window_;
  CBitmapSwitch* button_ = nullptr;
  QPushButton* other_ = nullptr;
};

TEST_F(BitmapSwitchTest, PictureFollowsFocusPointerPressAndEnabling) {
  struct Step {
    const char* what;
    std::function<void()> act;
    QRgb colour;
    bool shownPressed;
  };
  // The order matters, as a step starts from the state the one before it left. Releasing the mouse
  // shows the normal picture although the focus has not moved, and the focus picture returns once
  // the pointer leaves.
  const std::vector<Step> steps = {
      {"focus comes", [&] { button_->setFocus(); }, kFocus, false},
      {"left button down", [&] { QTest::mousePress(button_, Qt::LeftButton, {}, kInside); }, kPressed, true},
      {"dragged outside", [&] { MoveMouse({100, 100}, Qt::LeftButton); }, kFocus, false},
      {"dragged back in", [&] { MoveMouse(kInside, Qt::LeftButton); }, kPressed, true},
      {"left button up", [&] { QTest::mouseRelease(button_, Qt::LeftButton, {}, kInside); }, kNormal, false},
      {"pointer hovers", [&] { MoveMouse(kInside, Qt::NoButton); }, kPressed, true},
      {"pointer leaves", [&] { QEvent leave(QEvent::Leave); QApplication::sendEvent(button_, &leave); }, kFocus, false},
      {"focus goes", [&] { other_->setFocus(); }, kNormal, false},
      {"disabled", [&] { button_->setEnabled(false); }, kDisabled, false},
      {"enabled", [&] { button_->setEnabled(true); }, kNormal, false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(ShownColour(), step.colour) << step.what;
    EXPECT_EQ(button_->IsShownPressed(), step.shownPressed) << step.what;
  }
}

TEST_F(BitmapSwitchTest, HeldDownDrawStateIsThree) {
  QTest::mousePress(button_, Qt::LeftButton, {}, kInside);
  // Grabbing renders the button at once, so the draw state read next belongs to the press and not
  // to an earlier paint.
  button_->grab();
  EXPECT_EQ(button_->LastDrawState(), 3);
  QTest::mouseRelease(button_, Qt::LeftButton, {}, kInside);
  button_->grab();
  EXPECT_EQ(button_->LastDrawState(), 0);
}

TEST_F(BitmapSwitchTest, DoubleClickClicksTwice) {
  QSignalSpy clicks(button_, &QAbstractButton::clicked);
  QWindow* window = window_.windowHandle();
  // The position is given in window coordinates: (20, 20) in the button becomes (30, 30), as the
  // button sits at (10, 10).
  QTest::mouseDClick(window, Qt::LeftButton, {}, button_->mapTo(&window_, kInside));
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(ShownColour(), kNormal);
}

TEST_F(BitmapSwitchTest, EnterClicksTheFocusedButton) {
  QSignalSpy clicks(button_, &QAbstractButton::clicked);
  button_->setFocus();
  QTest::keyClick(button_, Qt::Key_Return);
  QTest::keyClick(button_, Qt::Key_Enter);
  EXPECT_EQ(clicks.count(), 2);
}

TEST_F(BitmapSwitchTest, ButtonDisabledByItsOwnClickShowsTheDisabledPicture) {
  // As the launcher's "move up" does when the entry reaches the top.
  QObject::connect(button_, &QAbstractButton::clicked, [&] { button_->setEnabled(false); });
  // The handler runs while the release is still being handled, so the button is disabled in the
  // middle of its own click and must not end up with the normal or pressed picture.
  QTest::mouseClick(button_, Qt::LeftButton, {}, kInside);
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_EQ(ShownColour(), kDisabled);
}

TEST_F(BitmapSwitchTest, MissingBitmapFallsBackToTheStatePictures) {
  EXPECT_FALSE(button_->ShowBitmap(9999));
  EXPECT_EQ(ShownColour(), kNormal);
  button_->setEnabled(false);
  EXPECT_FALSE(button_->ShowBitmap(9999));
  EXPECT_EQ(ShownColour(), kDisabled);
}

TEST_F(BitmapSwitchTest, MagentaIsTransparent) {
  // The corner of every picture is magenta: the button face shows there.
  EXPECT_NE(button_->grab().toImage().pixel(2, 2), qRgb(0xFF, 0x00, 0xFF));
}

}  // namespace
