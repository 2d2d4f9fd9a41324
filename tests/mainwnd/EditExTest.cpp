/*
 * Checks a line edit for numbers at three levels: the static check of a text, the value functions
 * on an edit that is never shown, and real key presses in an active window. The first two need no
 * focus and build what they need on the spot. The keyboard and focus tests go through the fixture,
 * whose window holds the number field and a plain line edit to move the focus to.
 */
#include "mainwnd/controls/EditEx.h"

#include "tests/mainwnd/ActiveWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <limits>

#include <gtest/gtest.h>

namespace {

class EditExTest : public ::testing::Test {
 protected:
  // The keys and focus changes need an active window, so a window that does not become active ends
  // the test here instead of in a puzzling comparison later.
  void SetUp() override {
    window_.resize(200, 60);
    edit_ = new CEditEx(&window_);
    edit_->setGeometry(10, 10, 80, 24);
    other_ = new QLineEdit(&window_);
    other_->setGeometry(100, 10, 80, 24);
    ASSERT_TRUE(ShowActive(window_));
    edit_->setFocus();
  }

  // The window is the parent of both edits and deletes them with itself; the pointers below own
  // nothing.
  QWidget window_;
  CEditEx* edit_ = nullptr;
  QLineEdit* other_ = nullptr;
};

TEST(EditExValidation, OneNumberWithNothingAfterIt) {
  struct Case {
    const char* text;
    int code;
  };
  const Case cases[] = {
      {"12", CEditEx::kValid},       {" 12 ", CEditEx::kValid},     {"-0.5", CEditEx::kValid},
      {"+3", CEditEx::kValid},       {"1.", CEditEx::kValid},       {"2e3", CEditEx::kValid},
      {"-", CEditEx::kSignOnly},     {"+", CEditEx::kSignOnly},     {"", CEditEx::kNotANumber},
      {" ", CEditEx::kNotANumber},   {".", CEditEx::kNotANumber},   {"12a", CEditEx::kNotANumber},
      {"1 2", CEditEx::kNotANumber}, {"1e", CEditEx::kNotANumber},  {"1,5", CEditEx::kNotANumber},
      {"nan", CEditEx::kNotANumber}, {"inf", CEditEx::kNotANumber}, {"1e99", CEditEx::kNotANumber},
  };
  for (const Case& c : cases) EXPECT_EQ(CEditEx::ValidateString(c.text), c.code) << '"' << c.text << '"';
}

// The static check tells a lone sign apart as kSignOnly, but the field's own check folds it into
// kNotANumber.
TEST(EditExValidation, TextWithALoneSignIsNotANumber) {
  CEditEx edit;
  edit.setText("-");
  EXPECT_EQ(edit.ValidateText(), CEditEx::kNotANumber);
}

TEST(EditExValues, FormatFollowsTheDecimals) {
  CEditEx edit;
  EXPECT_EQ(edit.GetFormat(), "%.0f");
  edit.SetValue(2.7f);
  EXPECT_EQ(edit.text(), "3");
  edit.SetDecimals(2);
  EXPECT_EQ(edit.GetFormat(), "%.2f");
  edit.SetValue(3.14159f);
  EXPECT_EQ(edit.text(), "3.14");
  EXPECT_FLOAT_EQ(edit.GetValue(), 3.14f);
  edit.SetRange(0, 1);
  edit.SetValue(5);  // no range check
  EXPECT_EQ(edit.text(), "5.00");
  edit.SetValueClamped(5);
  EXPECT_EQ(edit.text(), "1.00");
}

TEST(EditExValues, TextThatIsNotANumberReadsAsTheMinimum) {
  CEditEx edit;
  edit.setText("abc");
  EXPECT_EQ(edit.GetValue(), std::numeric_limits<float>::lowest());
  edit.SetRange(5, 600);
  EXPECT_EQ(edit.GetValue(), 5.0f);
}

TEST(EditExValues, StepsStopAtTheRange) {
  CEditEx edit;
  edit.SetRange(0, 10);
  edit.SetStep(2.5f);
  edit.SetDecimals(1);
  edit.SetValue(9);
  // 9 + 2.5 = 11.5 stops at 10. Three steps down give 10 - 7.5 = 2.5, and five more would give
  // -10, which stops at 0.
  edit.StepBy(1);
  EXPECT_EQ(edit.text(), "10.0");
  edit.StepBy(-3);
  EXPECT_EQ(edit.text(), "2.5");
  edit.StepBy(-5);
  EXPECT_EQ(edit.text(), "0.0");
}

TEST_F(EditExTest, MinusTypedIntoAnEmptyFieldIsRejected) {
  edit_->SetRange(1, 999);
  edit_->clear();
  QTest::keyClick(edit_, Qt::Key_Minus);
  EXPECT_EQ(edit_->text().toStdString(), "1");  // the value of the empty field: the minimum
  EXPECT_EQ(edit_->selectedText(), "1");
  // The selected value is replaced by what comes next.
  QTest::keyClicks(edit_, "42");
  EXPECT_EQ(edit_->text(), "42");
}

TEST_F(EditExTest, KeysThatWouldLeaveNoNumberPutTheValueBack) {
  struct Case {
    const char* before;
    int key;
    const char* after;
    bool rejected;
  };
  // "75." passes because a trailing point still reads as a number, while a second point does not;
  // the value 75 is then written back without the point. The space vanishes without counting as a
  // rejection, so nothing is selected.
  const Case cases[] = {
      {"7", Qt::Key_A, "7", true},          {"7", Qt::Key_Space, "7", false},
      {"7", Qt::Key_5, "75", false},        {"75", Qt::Key_Period, "75.", false},
      {"75.", Qt::Key_Period, "75", true},  {"7", Qt::Key_Backspace, "7", true},
      {"-7", Qt::Key_Backspace, "-7", true},
  };
  for (const Case& c : cases) {
    edit_->setText(c.before);
    // The cursor goes to the end with nothing selected, so that the key is added to the text and a
    // selection seen afterwards comes from the rejection.
    edit_->end(false);
    QTest::keyClick(edit_, static_cast<Qt::Key>(c.key));
    EXPECT_EQ(edit_->text().toStdString(), c.after) << c.before << " + key " << c.key;
    // A rejected key leaves the whole value selected, ready to be typed over.
    EXPECT_EQ(edit_->hasSelectedText(), c.rejected) << c.before << " + key " << c.key;
  }
}

TEST_F(EditExTest, PastedTextThatIsNotANumberIsRejected) {
  edit_->SetValue(12);
  edit_->selectAll();
  QApplication::clipboard()->setText("nan");
  QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_->text(), "12");
}

TEST_F(EditExTest, InputMethodIsOffWhileTheFieldHasTheFocus) {
  EXPECT_FALSE(edit_->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(edit_->inputMethodQuery(Qt::ImEnabled).toBool());
  other_->setFocus();
  EXPECT_TRUE(edit_->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(edit_->inputMethodQuery(Qt::ImEnabled).toBool());
}

}  // namespace
