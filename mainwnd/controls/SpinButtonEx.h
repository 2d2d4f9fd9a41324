#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

class CEditEx;
class QToolButton;

// Up and down arrows that step a numeric field (the buddy). The arrows never stop at an end of
// their own range: only the field's range limits the value. Up and Down typed in the field step
// it too. Every value operation goes to the buddy when it is a CEditEx; with any other buddy
// the getters answer 0 and the setters do nothing.
class CSpinButtonEx : public QWidget {
  Q_OBJECT

 public:
  // The arrows' own range.
  static constexpr int kLowest = 0;
  static constexpr int kHighest = 1000;

  explicit CSpinButtonEx(QWidget* parent = nullptr);

  // The buddy's value; the arrows' position goes back to 100.
  void SetValue(float value);
  float GetValue() const;
  // The buddy's range; the arrows' own range becomes kLowest to kHighest.
  void SetRange(float minimum, float maximum);
  std::pair<float, float> GetRange() const;
  // Attaches the field the arrows step; a CEditEx buddy starts at 0.
  void SetBuddy(QWidget* buddy);
  void SetStep(float step);
  float GetStep() const;
  QWidget* GetBuddy() const { return buddy_; }

  // The arrows' own position, within their own range.
  int Position() const { return position_; }
  QToolButton* UpArrow() const { return up_; }
  QToolButton* DownArrow() const { return down_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One step of the arrows, `delta` positions up (positive) or down.
  void Spin(int delta);
  CEditEx* EditBuddy() const;

  QToolButton* up_;
  QToolButton* down_;
  QPointer<QWidget> buddy_;
  int position_ = 0;
  int lowest_ = 0;
  int highest_ = 100;
};
