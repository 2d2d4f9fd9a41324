/*
 * Ties the widgets of one dialog window to the handlers of CPrintConfigDlg and filters the
 * window's events. Actions connected through onCombo and onClick run between BeginUserAction,
 * which clears the last refusal, and ShowStatus, which reports the new state. The preview's
 * stepping buttons bypass that pair, so a refusal stays while the user leafs through pictures. The
 * event filter commits the numeric fields and handles the keys and the close event.
 */
#include "printing/PrintConfigEvents.h"

#include "printing/PrintConfigDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>

#include <utility>

using namespace pcd;

PrintConfigEvents::PrintConfigEvents(CPrintConfigDlg& dialog, QDialog* window)
    : QObject(window), dialog_(dialog), window_(window) {
  window->installEventFilter(this);
  // The two numeric fields are committed when they lose the focus, which only a filter on the
  // fields themselves can see.
  for (const int id : {kScaleEdit, kCopiesEdit}) {
    if (QWidget* edit = dialog.Control(id)) edit->installEventFilter(this);
  }
  ConnectControls();
}

// Combos react to `activated` and buttons to `clicked`: both come from the user only, never
// from the dialog refilling or checking its own controls.
// Every action ends with the status line saying what stands against the choices made.
void PrintConfigEvents::ConnectControls() {
  const auto act = [this](auto handler) {
    return [this, handler] {
      dialog_.BeginUserAction();
      handler();
      if (dialog_.Window()) dialog_.ShowStatus();
    };
  };
  const auto onCombo = [this, act](int id, void (CPrintConfigDlg::*handler)()) {
    // A control missing from the form is left unconnected without an error.
    if (auto* combo = qobject_cast<QComboBox*>(dialog_.Control(id)))
      connect(combo, &QComboBox::activated, this, act([this, handler] { (dialog_.*handler)(); }));
  };
  const auto onClick = [this, act](int id, auto handler) {
    if (auto* button = qobject_cast<QAbstractButton*>(dialog_.Control(id)))
      connect(button, &QAbstractButton::clicked, this, act(handler));
  };
  onCombo(kPrinterCombo, &CPrintConfigDlg::OnPrinterSelected);
  onCombo(kCombo2219, &CPrintConfigDlg::On2219Selected);
  onCombo(kCombo2221, &CPrintConfigDlg::On2221Selected);
  onCombo(kSourceCombo, &CPrintConfigDlg::OnSourceSelected);
  onCombo(kCombo2225, &CPrintConfigDlg::On2225Selected);
  onCombo(kPaperCombo, &CPrintConfigDlg::OnPaperSelected);
  onClick(kPropertiesButton, [this] { dialog_.OnProperties(); });
  onClick(kBorderlessBox, [this] { dialog_.OnBorderlessClicked(); });
  onClick(kExtensionBox, [this] { dialog_.OnExtensionClicked(); });
  // Orientation needs no handler of its own: the number is recorded and the ShowStatus that
  // follows refreshes the preview.
  onClick(kOrientation1, [this] { dialog_.m_orientOption = 1; });
  onClick(kOrientation2, [this] { dialog_.m_orientOption = 2; });
  onClick(kFillRadio, [this] { dialog_.OnLayoutClicked(kFillRadio, kLayoutFill); });
  onClick(kFitRadio, [this] { dialog_.OnLayoutClicked(kFitRadio, kLayoutFit); });
  onClick(kScaleRadio, [this] { dialog_.OnLayoutClicked(kScaleRadio, kLayoutFixedScale); });
  onClick(kMode2242Box, [this] { dialog_.OnMode2242Clicked(); });
  onClick(kOption2243Box, [this] { dialog_.OnOption2243Clicked(); });
  onClick(kPrintButton, [this] { dialog_.OnPrint(); });
  onClick(kCancelButton, [this] { dialog_.OnCancel(); });
  // The `step = step` capture makes a copy, because a structured binding cannot be captured by
  // name before C++20.
  for (const auto& [name, step] : {std::pair(kPreviewPreviousName, -1), std::pair(kPreviewNextName, 1)})
    if (auto* button = window_->findChild<QAbstractButton*>(name))
      connect(button, &QAbstractButton::clicked, this, [this, step = step] { dialog_.StepPreview(step); });
}

bool PrintConfigEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == dialog_.Control(kScaleEdit)) {
      dialog_.OnScaleFocusLost();
      // No BeginUserAction comes first, so a standing refusal is kept.
      dialog_.ShowStatus();
    }
    if (watched == dialog_.Control(kCopiesEdit)) dialog_.OnCopiesFocusLost();
    // The focus change is only observed; answering false lets the field process it as usual.
    return false;
  }
  if (watched != window_) return false;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Answering true swallows the key before QDialog sees it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    if (key == Qt::Key_Escape) {
      dialog_.OnCancel();
      return true;
    }
  }
  if (event->type() == QEvent::Close) {
    // The close is refused and left to OnCancel, which restores the snapshot and then ends the
    // dialog itself.
    event->ignore();
    dialog_.OnCancel();
    return true;
  }
  return false;
}
