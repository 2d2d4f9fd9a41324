/*
 * Keeps one number as the text of a line edit and parses it afresh whenever the value is asked
 * for. Values are written through the printf format, while a key press goes to QLineEdit first and
 * is undone if the resulting text does not parse. Gaining the focus switches the input method off,
 * and losing it restores the earlier setting.
 */
#include "mainwnd/controls/EditEx.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>

namespace {
// The number a text holds, read the way "%f" reads it in the C locale: blanks, an optional
// sign, digits with an optional point and exponent; then nothing but blanks may follow.
std::optional<float> ParseNumber(const QString& text) {
  // Created once and kept, so the decimal point is "." whatever locale the user has.
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
  const QByteArray bytes = text.toUtf8();
  const char* begin = bytes.constData();
  char* end = nullptr;
  const float value = strtof_l(begin, &end, cLocale);
  // Without digits `end` stays at `begin`; an overflow such as "1e39" gives infinity and is
  // refused too.
  if (end == begin || !std::isfinite(value)) return std::nullopt;
  for (const char* rest = end; *rest != '\0'; ++rest) {
    if (!std::isspace(static_cast<unsigned char>(*rest))) return std::nullopt;
  }
  return value;
}
}  // namespace

CEditEx::CEditEx(QWidget* parent)
    : QLineEdit(parent),
      minimum_(std::numeric_limits<float>::lowest()),
      maximum_(std::numeric_limits<float>::max()) {}

QString CEditEx::GetFormat() const { return QStringLiteral("%.%1f").arg(decimals_); }

void CEditEx::SetValue(float value) {
  setText(QString::asprintf(GetFormat().toLatin1().constData(), static_cast<double>(value)));
}

float CEditEx::GetValue() const {
  if (ValidateText() != kValid) return minimum_;
  return ParseNumber(text()).value_or(minimum_);
}

int CEditEx::ValidateString(const QString& text) {
  if (text == QLatin1String("+") || text == QLatin1String("-")) return kSignOnly;
  return ParseNumber(text) ? kValid : kNotANumber;
}

int CEditEx::ValidateText() const { return ValidateString(text()) == kValid ? kValid : kNotANumber; }

void CEditEx::SetRange(float minimum, float maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

// The minimum must not exceed the maximum, as std::clamp requires.
void CEditEx::SetValueClamped(float value) { SetValue(std::clamp(value, minimum_, maximum_)); }

// With maximum 10, step 1 and value 9.5, one step up gives 10.5, which is limited to 10.
void CEditEx::StepBy(int count) { SetValueClamped(GetValue() + static_cast<float>(count) * step_); }

void CEditEx::keyPressEvent(QKeyEvent* event) {
  if (event->text() == QLatin1String(" ")) {
    event->accept();
    return;
  }
  const QString before = text();
  const float valueBefore = GetValue();
  QLineEdit::keyPressEvent(event);
  // Backspace carries text as well, so emptying the field counts as typed and brings the old value
  // back; a bare arrow key does not.
  const bool typed = !event->text().isEmpty() || text() != before;
  if (typed && ValidateText() != kValid) {
    SetValue(valueBefore);
    selectAll();
  }
}

void CEditEx::focusInEvent(QFocusEvent* event) {
  inputMethodWasEnabled_ = testAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  QLineEdit::focusInEvent(event);
}

void CEditEx::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  setAttribute(Qt::WA_InputMethodEnabled, inputMethodWasEnabled_);
}

QVariant CEditEx::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled && !testAttribute(Qt::WA_InputMethodEnabled)) return false;
  return QLineEdit::inputMethodQuery(query);
}
