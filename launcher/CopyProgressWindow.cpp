/*
 * Shows how far the hand-off copies have come and carries the user's Cancel back to the copying.
 * The document calls back with its counts, the window is made at the first call that needs it, and
 * a false answer asks the document to stop.
 */
#include "launcher/CopyProgressWindow.h"

#include "app/CountProgress.h"
#include "app/WaitCursor.h"

#include <QProgressBar>
#include <QProgressDialog>

CopyProgressWindow::CopyProgressWindow(QWidget* owner, std::optional<int> showAfterMs)
    : owner_(owner), showAfterMs_(showAfterMs) {}

CopyProgressWindow::~CopyProgressWindow() = default;

bool CopyProgressWindow::CopiesMade(int made, int count) {
  if (count < 2) return true;
  if (!window_) Create(count);
  // For a modal dialog setValue also handles pending events, so a click on Cancel has been seen
  // when the next line asks.
  window_->setValue(made);
  return !window_->wasCanceled();
}

void CopyProgressWindow::Create(int count) {
  window_ = std::make_unique<QProgressDialog>(owner_);
  // The count itself on the bar, the same in every language.
  auto* bar = new QProgressBar;
  bar->setFormat(QStringLiteral("%v / %m"));
  window_->setBar(bar);
  SetUpCountProgress(*window_, owner_, count);
  window_->setWindowModality(Qt::WindowModal);
  // Set after the common set-up, so that a delay given by the caller wins.
  if (showAfterMs_) window_->setMinimumDuration(*showAfterMs_);
}

std::optional<HandOffCopyFailures> PrepareHandOffCopiesWithProgress(CKestoDoc& document, QWidget* owner,
                                                                    std::optional<int> showAfterMs) {
  WaitCursor wait;  // edited pictures are written as copies first
  CopyProgressWindow progress(owner, showAfterMs);
  return document.PrepareHandOffCopies([&progress](int made, int count) { return progress.CopiesMade(made, count); });
}
