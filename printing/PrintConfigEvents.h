#pragma once

#include <QObject>

class CPrintConfigDlg;
class QDialog;

// Connects the controls of one print dialog window to the dialog's handlers and keeps the
// window's keys: Enter does nothing (the dialog has no default button), Escape and the title
// bar's close run the dialog's Cancel. Owned by the window.
class PrintConfigEvents : public QObject {
 public:
  PrintConfigEvents(CPrintConfigDlg& dialog, QDialog* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectControls();
  CPrintConfigDlg& dialog_;
  QDialog* window_;
};
