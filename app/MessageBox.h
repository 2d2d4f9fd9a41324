#pragma once

#include "platform/base/WinTypes.h"

#include <QString>

class QWidget;

// Message-box types and answers of the program's one message box.
enum MessageBoxType : unsigned {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_YESNO = 0x04,
  MB_ICONHAND = 0x10,
  MB_ICONEXCLAMATION = 0x30,
};
enum MessageBoxAnswer : int { IDYES = 6, IDNO = 7 };  // with IDOK and IDCANCEL

// Shows a message box and returns the answer. The real one is a QMessageBox; tests install one
// that records what would have been shown.
class MessageBoxPresenter {
 public:
  virtual ~MessageBoxPresenter() = default;
  virtual int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) = 0;
};

class QtMessageBoxPresenter : public MessageBoxPresenter {
 public:
  int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) override;
};

// The presenter in use (a QtMessageBoxPresenter unless replaced); `presenter` is not owned and
// null restores the real one.
MessageBoxPresenter& CurrentMessageBoxPresenter();
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);

// The window a message box belongs to: the active modal dialog, else the active window; a
// disabled owner is enabled first so that it can take the focus back.
QWidget* SafeMessageBoxOwner();
