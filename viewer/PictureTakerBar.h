#pragma once

#include "mainwnd/CommandIds.h"

#include <QWidget>

#include <array>

class CBitmapSwitch;

// The picture-taker bar of the lower pane in folder mode: four picture buttons that select every
// image of the folder, clear the selection, take the selected images into the work list and
// switch to the work list. The bar paints nothing: its buttons draw on the pane's background.
class DOvarAdodoVidAze : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 213;
  static constexpr std::array<int, 4> kButtons{cmd::kTakerSelectAll, cmd::kTakerSelectNone, cmd::kTakerAddToWorkList,
                                              cmd::kTakerAddAndShow};

  explicit DOvarAdodoVidAze(QWidget* parent = nullptr);

  // Builds the buttons from form template 213 of the library the program runs with; false when
  // there is none, or it has no such form, or the form lacks one of the four buttons or their
  // pictures.
  bool Create();

  // The button of control `id`; null before Create.
  CBitmapSwitch* Button(int id) const;

  // The bar's own rule for the selection buttons: they go grey in work-list mode and while the
  // current list is empty. It never enables them; the main frame does.
  void UpdateSelectionButtons(bool workListMode, bool listEmpty);

 signals:
  // A button was clicked: its control identifier.
  void ButtonCommand(int id);

 private:
  // Takes the form's buttons over, gives them their pictures and connects their clicks.
  bool InitDialog(QWidget* form);

  std::array<CBitmapSwitch*, 4> buttons_{};
};
