#pragma once

#include <QLineEdit>

#include <utility>

// A one-line field that holds one number: a range, a step and a number of decimals. The value
// lives only in the text. A key press that would leave a text that is not a number puts the
// value from before the key back, selected. While the field has the focus the input method is
// off, so digits are typed as plain digits.
class CEditEx : public QLineEdit {
  Q_OBJECT

 public:
  // Answers of the validation.
  static constexpr int kValid = 0;
  static constexpr int kNotANumber = 2;
  static constexpr int kSignOnly = 3;

  explicit CEditEx(QWidget* parent = nullptr);

  // The text := `value` in the field's format; no range check.
  void SetValue(float value);
  // The number of the text, or the minimum when the text is not a number.
  float GetValue() const;
  // kValid for exactly one number (blanks around it allowed), kSignOnly for a lone "+" or "-",
  // otherwise kNotANumber. Infinities and NaN are not numbers here.
  static int ValidateString(const QString& text);
  // As ValidateString for the field's text, a lone sign answering kNotANumber.
  int ValidateText() const;

  void SetProperty(int property) { property_ = property; }
  int GetProperty() const { return property_; }
  void SetStep(float step) { step_ = step; }
  float GetStep() const { return step_; }
  void SetRange(float minimum, float maximum);
  std::pair<float, float> GetRange() const { return {minimum_, maximum_}; }
  void SetDecimals(int decimals) { decimals_ = decimals; }
  int GetDecimals() const { return decimals_; }

  // SetValue of `value` limited to the range.
  void SetValueClamped(float value);
  // The value moves by `count` steps, limited to the range.
  void StepBy(int count);
  // The printf format of the value, e.g. "%.2f" for two decimals.
  QString GetFormat() const;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int property_ = 0;
  float step_ = 1.0f;
  float minimum_;
  float maximum_;
  int decimals_ = 0;
  bool inputMethodWasEnabled_ = false;
};
