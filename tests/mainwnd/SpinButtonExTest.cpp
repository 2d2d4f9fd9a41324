/*
 * Exercises the spin button together with the edit field it steps. The value, range and step live
 * in the field, and the spin button passes them on, while its arrows keep a position of their own.
 * The tests click the arrows or press keys and read the field's text, then swap the buddy for
 * another field and for a plain line edit.
 */
#include "mainwnd/controls/SpinButtonEx.h"

#include "mainwnd/controls/EditEx.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SpinButtonExTest : public ::testing::Test {
 protected:
  // The buddy is set before range and step, because those calls go to the field and without one
  // there is nothing to receive them.
  void SetUp() override {
    window_.resize(200, 60);
    edit_ = new CEditEx(&window_);
    edit_->setGeometry(10, 10, 60, 24);
    spin_ = new CSpinButtonEx(&window_);
    spin_->setGeometry(70, 10, 16, 24);
    // As the print dialog sets up its number of copies.
    spin_->SetBuddy(edit_);
    spin_->SetRange(1, 999);
    spin_->SetStep(1);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  void Click(QToolButton* arrow, int times) {
    for (int i = 0; i < times; ++i) QTest::mouseClick(arrow, Qt::LeftButton);
  }

  // Owns the field and the spin button as their Qt parent, so the two pointers below are never
  // deleted by the fixture.
  QWidget window_;
  CEditEx* edit_ = nullptr;
  CSpinButtonEx* spin_ = nullptr;
};

TEST_F(SpinButtonExTest, ArrowsNeverStopBeforeTheFieldsLimits) {
  // The arrows' own range is 0 to 1000 and they start at 100: 1200 steps up pass both ends.
  spin_->SetValue(0);
  Click(spin_->UpArrow(), 1200);
  EXPECT_EQ(edit_->text(), "999");
  // The position must stay strictly inside its range: an arrow standing at either end could step
  // no further, although the field might still have room.
  EXPECT_GT(spin_->Position(), CSpinButtonEx::kLowest);
  EXPECT_LT(spin_->Position(), CSpinButtonEx::kHighest);

  spin_->SetValue(999);
  // 999 - 300 = 699. The next 800 steps would reach -101 and stop at the minimum, 1.
  Click(spin_->DownArrow(), 300);
  EXPECT_EQ(edit_->text(), "699");
  Click(spin_->DownArrow(), 800);
  EXPECT_EQ(edit_->text(), "1");
  EXPECT_GT(spin_->Position(), CSpinButtonEx::kLowest);
  EXPECT_LT(spin_->Position(), CSpinButtonEx::kHighest);
}

TEST_F(SpinButtonExTest, ArrowKeysInTheFieldStepIt) {
  spin_->SetValue(10);
  QTest::keyClick(edit_, Qt::Key_Up);
  QTest::keyClick(edit_, Qt::Key_Up);
  QTest::keyClick(edit_, Qt::Key_Down);
  // 10 + 1 + 1 - 1 = 11.
  EXPECT_EQ(edit_->text(), "11");
}

TEST_F(SpinButtonExTest, ValueOperationsGoToTheField) {
  EXPECT_EQ(spin_->GetBuddy(), edit_);
  EXPECT_EQ(spin_->GetRange(), (std::pair<float, float>{1, 999}));
  EXPECT_EQ(edit_->GetRange(), (std::pair<float, float>{1, 999}));
  spin_->SetStep(5);
  EXPECT_EQ(edit_->GetStep(), 5.0f);
  spin_->SetValue(20);
  EXPECT_EQ(edit_->text(), "20");
  // Setting a value changes the field and leaves the arrows where they started.
  EXPECT_EQ(spin_->Position(), 100);
  edit_->setText("x");
  EXPECT_EQ(spin_->GetValue(), 1.0f);  // a field that holds no number reads as its minimum
}

TEST_F(SpinButtonExTest, NewFieldBuddyStartsAtZero) {
  // A local child of window_: it is destroyed first and takes itself out of its parent, so window_
  // does not delete it again.
  CEditEx another(&window_);
  another.setText("55");
  spin_->SetBuddy(&another);
  // Becoming the buddy replaces the old text "55" with 0, and the one click below then gives 1.
  EXPECT_EQ(another.text(), "0");
  // The old buddy is no longer stepped.
  edit_->setText("3");
  QTest::mouseClick(spin_->UpArrow(), Qt::LeftButton);
  EXPECT_EQ(edit_->text(), "3");
  EXPECT_EQ(another.text(), "1");
}

TEST_F(SpinButtonExTest, OtherBuddyIsLeftAlone) {
  // Not a CEditEx, so values, range and step have nowhere to go: the setters and the arrow leave
  // the text alone, and the getters answer zero.
  QLineEdit plain(&window_);
  plain.setText("abc");
  spin_->SetBuddy(&plain);
  spin_->SetValue(5);
  spin_->SetRange(1, 2);
  spin_->SetStep(3);
  QTest::mouseClick(spin_->UpArrow(), Qt::LeftButton);
  EXPECT_EQ(plain.text(), "abc");
  EXPECT_EQ(spin_->GetValue(), 0.0f);
  EXPECT_EQ(spin_->GetStep(), 0.0f);
  EXPECT_EQ(spin_->GetRange(), (std::pair<float, float>{0, 0}));
}

}  // namespace
