/*
 * Shows the progress of a print job in a window built from a dialog template. StartImage remembers
 * where the bar stands, and ReportImageProgress adds the current image's percentage to it and then
 * runs pending events. A Cancel click is handled during such a run of events and only sets a flag,
 * which the job has to ask for through Cancelled.
 */
#include "printing/PrintProgressWindow.h"

#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace {
constexpr int kTemplateId = 210;
constexpr int kTextId = 2170;
constexpr int kBarId = 2171;
constexpr int kCancelId = 2;
}  // namespace

std::unique_ptr<PrintProgressWindow> PrintProgressWindow::Create(QWidget* owner) {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return nullptr;
  std::unique_ptr<QWidget> window(CreateFromDialogTemplate(*library, kTemplateId, owner));
  auto* text = qobject_cast<QLabel*>(FindControl(window.get(), kTextId));
  auto* bar = qobject_cast<QProgressBar*>(FindControl(window.get(), kBarId));
  auto* cancel = qobject_cast<QAbstractButton*>(FindControl(window.get(), kCancelId));
  if (!text || !bar || !cancel) return nullptr;
  // Changing window flags hides a Qt widget, so this comes before the show below.
  window->setWindowFlags(window->windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
  // The owner is disabled while the job runs; this window must take the Cancel click.
  window->setEnabled(true);
  std::unique_ptr<PrintProgressWindow> progress(new PrintProgressWindow(window.release(), text, bar));
  // The button is the connection's context, so the captured pointer is not used once the button is
  // gone.
  QObject::connect(cancel, &QAbstractButton::clicked, cancel, [raw = progress.get(), cancel] {
    raw->cancelled_ = true;
    cancel->setEnabled(false);
  });
  progress->window_->show();
  return progress;
}

PrintProgressWindow::PrintProgressWindow(QWidget* window, QLabel* text, QProgressBar* bar)
    : window_(window), text_(text), bar_(bar) {
  // An empty range makes the bar a busy indicator until SetRange gives a real maximum.
  bar_->setRange(0, 0);
}

// The QPointer is null if the owner has already deleted the window, and deleting null does
// nothing.
PrintProgressWindow::~PrintProgressWindow() { delete window_.data(); }

void PrintProgressWindow::SetRange(int maximum) { bar_->setRange(0, maximum); }

void PrintProgressWindow::SetText(const QString& text) {
  text_->setText(text);
  text_->repaint();
}

int PrintProgressWindow::Position() const { return bar_->value(); }

void PrintProgressWindow::SetPosition(int position) {
  bar_->setValue(position);
  bar_->repaint();
}

void PrintProgressWindow::StartImage() { imageBase_ = Position(); }

void PrintProgressWindow::ReportImageProgress(int percent) {
  // With the image started at 200, a report of 45 puts the bar at 245.
  SetPosition(imageBase_ + percent);
  HandlePendingEvents();
}

void PrintProgressWindow::HandlePendingEvents() { QCoreApplication::processEvents(); }
