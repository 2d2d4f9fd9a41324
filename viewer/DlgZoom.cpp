/*
 * Lets the user pick a zoom percentage or the fit entry in a modal dialog. DoModal builds the form
 * first and enters the event loop only if that worked. A percentage chosen from the list is
 * written to zoom_ at once, while typed text is stored only by accept, and reject puts the saved
 * percentage back. The fit choice lives in fitChosen_, because its text in the edit field is soon
 * replaced by the computed number.
 */
#include "viewer/DlgZoom.h"

#include "app/MessageBox.h"
#include "app/ZoomMath.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
constexpr int kTemplateId = 209;
constexpr int kDroppedWidth = 130;
}  // namespace

CDlgZoom::CDlgZoom(ZoomState zoom, const ZoomHost& preview, QWidget* parent)
    : QDialog(parent), zoom_(zoom), preview_(preview) {
  setObjectName(QStringLiteral("ZoomDialog"));
}

int CDlgZoom::DoModal() {
  if (!OnInitDialog()) return IDCANCEL;
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CDlgZoom::OnInitDialog() {
  const ResourceLibrary* library = CurrentResources();
  QWidget* form = library ? CreateFromDialogTemplate(*library, kTemplateId, this) : nullptr;
  combo_ = qobject_cast<QComboBox*>(FindControl(form, kComboId));
  if (!combo_) return false;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form);
  setWindowTitle(form->windowTitle());
  if (auto* ok = qobject_cast<QPushButton*>(FindControl(form, IDOK)))
    connect(ok, &QPushButton::clicked, this, &CDlgZoom::accept);
  if (auto* cancel = qobject_cast<QPushButton*>(FindControl(form, IDCANCEL)))
    connect(cancel, &QPushButton::clicked, this, &CDlgZoom::reject);

  // Has to be taken before the handlers are connected, since choosing a list entry overwrites the
  // percentage that reject restores.
  savedZoom_ = zoom_.zoomPercent;
  fitEntry_ = library->String(5050);
  combo_->clear();
  // An editable combo box completes typed text from its list by default, which could turn a typed
  // 1 into a longer entry.
  combo_->setCompleter(nullptr);
  combo_->addItems(library->String(5053).split(',', Qt::SkipEmptyParts));
  combo_->addItem(fitEntry_);
  combo_->view()->setMinimumWidth(kDroppedWidth);
  // Comes after the items are added, because filling an empty combo box selects its first entry
  // and puts that text in the field.
  combo_->setEditText(QString::number(zoom_.zoomPercent));
  combo_->installEventFilter(this);
  connect(combo_, &QComboBox::activated, this, &CDlgZoom::OnSelectionChanged);
  // A percentage typed after the fit entry was chosen is what the user wants.
  connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { fitChosen_ = false; });
  return true;
}

bool CDlgZoom::IsFitEntry(const QString& text) const { return text.compare(fitEntry_, Qt::CaseInsensitive) == 0; }

int CDlgZoom::FitZoom() { return ComputeFitZoom(zoom_.zoomView, preview_.DisplayRect(), zoom_.zoomPercent); }

// Setting the text from code does not emit textEdited, so showing the computed fit percentage
// leaves fitChosen_ set.
void CDlgZoom::ShowValue(int value) { combo_->setEditText(QString::number(value)); }

void CDlgZoom::OnSelectionChanged(int index) {
  if (index < 0) return;
  const QString text = combo_->itemText(index);
  if (IsFitEntry(text)) {
    fitChosen_ = true;
    // The number replaces the entry's text from timerEvent, once this handler has returned to the
    // event loop.
    fitTimer_.start(1, this);
    return;
  }
  fitChosen_ = false;
  // Text that does not parse gives -1 and leaves the current percentage alone.
  if (const int value = ParseZoomText(text); value != -1) zoom_.zoomPercent = value;
}

void CDlgZoom::OnFocusIn() {
  QLineEdit* edit = combo_->lineEdit();
  // Remembered so that OnFocusOut can put the input method back as it was.
  inputMethodWasOn_ = edit->testAttribute(Qt::WA_InputMethodEnabled);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CDlgZoom::OnFocusOut() {
  const QString text = combo_->currentText();
  int value = 0;
  // Only the displayed text is settled here; zoom_ is not written. Unreadable text falls back to
  // the current percentage, so the field ends up showing a number.
  if (IsFitEntry(text)) {
    value = FitZoom();
  } else {
    value = ParseZoomText(text);
    if (value == -1) {
      fitChosen_ = false;
      value = zoom_.zoomPercent;
    }
  }
  ShowValue(value);
  combo_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, inputMethodWasOn_);
}

bool CDlgZoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == combo_) {
    // The cast is valid for focus events only, so the lambda must be called after the type test.
    // Focus changes caused by a popup, such as the combo's own list, are not treated as entering
    // or leaving the field.
    const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
    if (event->type() == QEvent::FocusIn && reason() != Qt::PopupFocusReason) OnFocusIn();
    if (event->type() == QEvent::FocusOut && reason() != Qt::PopupFocusReason) OnFocusOut();
  }
  return QDialog::eventFilter(watched, event);
}

void CDlgZoom::timerEvent(QTimerEvent* event) {
  if (event->timerId() != fitTimer_.timerId()) {
    QDialog::timerEvent(event);
    return;
  }
  // A basic timer keeps firing until it is stopped, and one update is enough.
  fitTimer_.stop();
  ShowValue(FitZoom());
}

void CDlgZoom::accept() {
  const QString text = combo_->currentText();
  int value = 0;
  // The flag decides, not the text, which may already be the computed number. The fit zoom is
  // computed again from the present display rectangle.
  if (fitChosen_) {
    zoom_.zoomToFit = 1;
    value = FitZoom();
  } else {
    zoom_.zoomToFit = 0;
    value = ParseZoomText(text);
    // Pressing Enter can get here without a focus change, so unreadable text has to be handled
    // here too.
    if (value == -1) value = zoom_.zoomPercent;
  }
  zoom_.zoomPercent = value;
  QDialog::accept();
}

void CDlgZoom::reject() {
  // The fit flag needs no restoring, because accept is the only place that writes it.
  zoom_.zoomPercent = savedZoom_;
  QDialog::reject();
}
