#pragma once

#include "mainwnd/ZoomHost.h"

#include <QBasicTimer>
#include <QDialog>

class QComboBox;

// The zoom dialog: a percentage typed or chosen, or the fit entry. On OK the shared zoom and
// fit flag hold the choice; on Cancel the zoom is back to what it was when the dialog opened.
class CDlgZoom : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kComboId = 2151;

  CDlgZoom(ZoomState zoom, const ZoomHost& preview, QWidget* parent);

  // IDOK or IDCANCEL; IDCANCEL at once without the dialog's template.
  int DoModal();
  QComboBox* Combo() const { return combo_; }
  bool FitChosen() const { return fitChosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void accept() override;
  void reject() override;

 private:
  bool OnInitDialog();
  bool IsFitEntry(const QString& text) const;
  int FitZoom();
  void ShowValue(int value);
  void OnSelectionChanged(int index);
  void OnFocusIn();
  void OnFocusOut();

  ZoomState zoom_;
  const ZoomHost& preview_;
  QComboBox* combo_ = nullptr;
  QString fitEntry_;
  int savedZoom_ = 0;
  bool fitChosen_ = false;
  bool inputMethodWasOn_ = false;
  QBasicTimer fitTimer_;
};
