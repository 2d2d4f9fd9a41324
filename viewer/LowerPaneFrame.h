#pragma once

#include "launcher/LaunchRebar.h"
#include "launcher/Launcher.h"

#include <QWidget>

class DOvarAdodoVidAze;

// What the lower pane asks of the main frame and hands over to it.
class LowerPaneHost {
 public:
  virtual ~LowerPaneHost() = default;
  virtual bool InWorkListMode() const = 0;
  virtual bool CurrentListEmpty() const = 0;
  // Runs one of the main frame's own commands (select all, clear the selection).
  virtual void RunCommand(int commandId) = 0;
  // Copies the selected folder images into the work list; true when any was copied.
  virtual bool AddSelectionToWorkList() = 0;
  virtual void EnterWorkListMode(bool full) = 0;
  // The document, settings and work folder the launcher hands images from.
  virtual LauncherContext LauncherState() = 0;
};

// The lower pane of the main window: a frame without a view whose rebar carries the picture-taker
// bar in folder mode and the launcher in work-list mode. It paints the pane's background in the toolbar style of the desktop theme,
// places the bar's buttons and turns their clicks into the main frame's actions.
class CFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNoImageAddedError = 19;

  explicit CFrame(LowerPaneHost& host, QWidget* parent = nullptr);

  // Builds the rebar, the picture-taker bar and the launcher, and places the poster application;
  // false when a bar's resources cannot be made. The band of the other mode starts hidden and
  // disabled.
  bool Create();

  DOvarAdodoVidAze* PictureBar() const { return pictureBar_; }
  CLauncher* Launcher() const { return launcher_; }
  CLaunchRebar* Rebar() const { return rebar_; }
  // Shows the band of the mode: the picture-taker bar in folder mode, the launcher otherwise.
  void ShowBandFor(bool workListMode);

  // Applies the bar's update rule for its selection buttons with the main frame's state.
  void UpdateBarButtons();

  // Places the four buttons for the rebar's current size (folder mode only).
  void LayoutBarButtons();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnBarCommand(int id);
  void AddSelectionOrReport();

  LowerPaneHost& host_;
  CLauncher* launcher_ = nullptr;
  CLaunchRebar* rebar_ = nullptr;
  DOvarAdodoVidAze* pictureBar_ = nullptr;
};
