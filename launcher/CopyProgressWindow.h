#pragma once

#include "catalogue/KestoDoc.h"

#include <QPointer>

#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

// The progress of the copies a hand-off writes first: a window modal to `owner` counting the
// copies, made only when more than one is needed and shown only once the work has lasted the
// window's minimum duration. Its Cancel stops the copying.
class CopyProgressWindow {
 public:
  // `showAfterMs`, when given, replaces the window's own minimum duration.
  CopyProgressWindow(QWidget* owner, std::optional<int> showAfterMs);
  ~CopyProgressWindow();
  CopyProgressWindow(const CopyProgressWindow&) = delete;
  CopyProgressWindow& operator=(const CopyProgressWindow&) = delete;

  // `made` of `count` copies written; false once the user cancelled.
  bool CopiesMade(int made, int count);

 private:
  void Create(int count);

  QPointer<QWidget> owner_;
  std::optional<int> showAfterMs_;
  std::unique_ptr<QProgressDialog> window_;
};

// The hand-off copies of the selected pictures (CKestoDoc::PrepareHandOffCopies), written under
// a wait cursor and, for several, a CopyProgressWindow owned by `owner`; none when the user
// cancelled them.
std::optional<HandOffCopyFailures> PrepareHandOffCopiesWithProgress(CKestoDoc& document, QWidget* owner,
                                                                    std::optional<int> showAfterMs);
