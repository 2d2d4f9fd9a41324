#pragma once

#include "mainwnd/ZoomHost.h"

#include "platform/resources/ScaledBitmap.h"

#include <QBasicTimer>
#include <QMap>
#include <QToolBar>

class QAction;
class QComboBox;
class QToolButton;
class ResourceLibrary;

// The preview's toolbar: print, the two turns, previous and next, the image-correction check
// button, the zoom combo box with its label, and help. Its pictures come from three strips
// (normal, hot, disabled), another three while the image correction is on. The combo box sets
// the shared zoom: a percentage typed or chosen, or the fit entry. Each button's action carries its
// command number as data().
class CZoomToolBar : public QToolBar {
  Q_OBJECT

 public:
  static constexpr int kPositionCount = 13;
  static constexpr int kComboPosition = 10;

  CZoomToolBar(ZoomState zoom, ZoomHost& host, QWidget* parent);
  ~CZoomToolBar() override;

  // Lays out the thirteen positions and fills the combo from the library; false when a
  // picture strip is missing.
  bool Build(const ResourceLibrary& library);
  // The pictures for an image with or without image correction.
  bool SetCorrectionPictures(bool corrected);
  bool ShowsCorrectionPictures() const { return corrected_; }

  // What the buttons show; the window's command registry runs them and sets their state.
  bool IsCommandEnabled(int commandId) const;
  bool IsCorrectionChecked() const;
  QToolButton* ButtonFor(int commandId) const;
  QComboBox* Combo() const { return combo_; }

  // The position (0 … 12) under a point of the bar, -1 for none; and the tooltip text number
  // of a position, 0 where it shows none.
  int HitTest(const QPoint& point) const;
  static int TooltipStringOf(int position);

  // The combo's text for a zoom: "150%".
  void ShowZoom(int percent);
  // Enter in the combo: takes the typed zoom or the fit entry.
  void ApplyZoomText();
  // Chooses the list's next percentage above (steps > 0) or below (steps < 0) the zoom shown, as
  // a choice from the list would; nothing past either end.
  void StepZoom(int steps);
  // The fit entry, as chosen from the list; and a percentage of its own, as typed.
  void ChooseFit();
  void ChooseZoom(int percent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void AddButton(const ResourceLibrary& library, int position, int commandId);
  QWidget* MakeComboPlaceholder(const ResourceLibrary& library);
  bool HandleComboKey(QKeyEvent* key);
  void OnComboFocusIn();
  void OnComboFocusOut();
  void OnSelectionChanged(int index);
  void SelectMatchingEntry();
  bool IsFitEntry(const QString& text) const;
  int FitZoom();
  void ZoomChangedFromCombo();

  ZoomState zoom_;
  ZoomHost& host_;
  QComboBox* combo_ = nullptr;
  QMap<int, QAction*> actions_;
  QList<QAction*> positions_;
  ScaledBitmap strips_[2][3];  // [corrected][normal, hot, disabled]
  bool corrected_ = false;
  QString fitEntry_;
  bool inputMethodWasOn_ = false;
  QBasicTimer fitTimer_;     // timer 1: the fit entry was chosen
  QBasicTimer restoreTimer_;  // timer 2: Escape restored the text
};
