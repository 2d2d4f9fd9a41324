#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The four-answer question asked when an image is already in the work list. Its buttons
// 2501 … 2504 end it with 1000 … 1003:
//   2501 add it, and every later duplicate of the same run without asking
//   2502 add it
//   2503 add neither it nor anything later in the run
//   2504 skip it, and ask again about a later duplicate
class CDlgMSGBox {
 public:
  CDlgMSGBox(const QString& imagePath, QWidget* parent);

  // The answer, or -1 when the form cannot be made (no resource library).
  int DoModal();

 private:
  QString imagePath_;
  QWidget* parent_;
};

inline constexpr int kDuplicateAddAll = 2501;
inline constexpr int kDuplicateAdd = 2502;
inline constexpr int kDuplicateAddNone = 2503;
inline constexpr int kDuplicateSkip = 2504;
// The dialog result of a button.
constexpr int DuplicateResultOf(int button) { return button - kDuplicateAddAll + 1000; }

// The duplicate question over one run of additions to the work list (a drop, the selection of
// the folder list): an answer for the whole run holds until the run ends.
class DuplicateQuestion {
 public:
  explicit DuplicateQuestion(QWidget* parent) : parent_(parent) {}

  // Whether the image joins the work list. `isDuplicate` is asked only when no answer of the
  // run decided already; the user is asked only about a duplicate.
  bool Admits(const QString& imagePath, const std::function<bool()>& isDuplicate);

 private:
  QWidget* parent_;
  std::optional<int> answerInForce_;
};
