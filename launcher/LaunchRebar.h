#pragma once

#include <QWidget>

// The lower pane's rebar: it stacks its bands (the picture-taker bar, the launcher) and gives
// the launcher area its context menu, whose edit command it passes on.
class CLaunchRebar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRebarId = 0xE804;

  explicit CLaunchRebar(QWidget* parent = nullptr);
  void AddBand(QWidget* band);

 signals:
  void CommandChosen(int commandId);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
