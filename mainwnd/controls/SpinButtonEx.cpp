/*
 * Two stacked buttons and the Up and Down keys of an attached field all end in one step routine,
 * which moves the field's value. That value stays in the field; the widget's own position only
 * counts steps and never changes it. SetBuddy has to come before the other setters, because
 * without a CEditEx they drop the value, range or step, and attaching one resets its value to 0.
 */
#include "mainwnd/controls/SpinButtonEx.h"

#include "mainwnd/controls/EditEx.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QToolButton* MakeArrow(Qt::ArrowType direction, QWidget* parent) {
  auto* arrow = new QToolButton(parent);
  arrow->setArrowType(direction);
  arrow->setAutoRepeat(true);
  // Without focus of their own, the arrows leave the cursor in the field when clicked.
  arrow->setFocusPolicy(Qt::NoFocus);
  arrow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  return arrow;
}
}  // namespace

CSpinButtonEx::CSpinButtonEx(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(Qt::UpArrow, this)), down_(MakeArrow(Qt::DownArrow, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, [this] { Spin(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Spin(-1); });
}

// Null for no buddy, a destroyed one or one of another class.
CEditEx* CSpinButtonEx::EditBuddy() const { return qobject_cast<CEditEx*>(buddy_.data()); }

void CSpinButtonEx::SetValue(float value) {
  if (CEditEx* edit = EditBuddy()) edit->SetValue(value);
  position_ = 100;
}

float CSpinButtonEx::GetValue() const {
  const CEditEx* edit = EditBuddy();
  return edit ? edit->GetValue() : 0.0f;
}

void CSpinButtonEx::SetRange(float minimum, float maximum) {
  if (CEditEx* edit = EditBuddy()) edit->SetRange(minimum, maximum);
  lowest_ = kLowest;
  highest_ = kHighest;
}

std::pair<float, float> CSpinButtonEx::GetRange() const {
  const CEditEx* edit = EditBuddy();
  return edit ? edit->GetRange() : std::pair<float, float>{0.0f, 0.0f};
}

void CSpinButtonEx::SetBuddy(QWidget* buddy) {
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (!buddy) return;
  buddy->installEventFilter(this);
  if (CEditEx* edit = EditBuddy()) edit->SetValue(0.0f);
}

void CSpinButtonEx::SetStep(float step) {
  if (CEditEx* edit = EditBuddy()) edit->SetStep(step);
}

float CSpinButtonEx::GetStep() const {
  const CEditEx* edit = EditBuddy();
  return edit ? edit->GetStep() : 0.0f;
}

// From 999 in a range of 0 to 1000, one step up first jumps to 500 and ends at 501, while the
// field still moves by a single step.
void CSpinButtonEx::Spin(int delta) {
  // Before the position could reach an end it jumps back to the middle, so the arrows keep
  // stepping the buddy however often they are pressed one way.
  if (position_ + delta <= lowest_ || position_ + delta >= highest_) position_ = (lowest_ + highest_) / 2;
  if (CEditEx* edit = EditBuddy()) edit->StepBy(delta);
  position_ = std::clamp(position_ + delta, lowest_, highest_);
}

bool CSpinButtonEx::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Spin(key == Qt::Key_Up ? 1 : -1);
      // Swallowing the key keeps the field from handling it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
