/*
 * Shows the program's message boxes through a replaceable presenter. Show splits the type into an
 * icon and a button set, runs a modal QMessageBox and turns the pressed button back into an ID
 * answer. Whichever presenter is installed sits in one static slot shared by setter and getter.
 */
#include "app/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {
// Returned by reference to the pointer itself, so that SetMessageBoxPresenter can assign through
// the call.
MessageBoxPresenter*& PresenterSlot() {
  static MessageBoxPresenter* presenter = nullptr;
  return presenter;
}

QMessageBox::StandardButtons ButtonsOf(unsigned type) {
  // The low four bits choose the buttons and the next four the icon: 0x34 gives 0x04, Yes and No,
  // here and 0x30, a warning, in IconOf.
  switch (type & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon IconOf(unsigned type) {
  switch (type & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    default: return QMessageBox::NoIcon;
  }
}

int AnswerOf(int button) {
  switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
  }
}
}  // namespace

int QtMessageBoxPresenter::Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
  QMessageBox box(IconOf(type), caption, text, ButtonsOf(type), owner);
  box.setTextFormat(Qt::PlainText);  // names in the text are shown as they are, never as markup
  // Over a window kept on top, the box must be kept on top too to be seen.
  if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return AnswerOf(box.exec());
}

MessageBoxPresenter& CurrentMessageBoxPresenter() {
  static QtMessageBoxPresenter real;
  return PresenterSlot() ? *PresenterSlot() : real;
}

// Only the pointer is kept: the presenter must live until another one or null is set.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter) { PresenterSlot() = presenter; }

QWidget* SafeMessageBoxOwner() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  if (owner && !owner->isEnabled()) owner->setEnabled(true);
  return owner;
}
