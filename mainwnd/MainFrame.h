#pragma once

#include <QMainWindow>

class CKestoApp;
class CThumbView;

// The main window. It opens where the settings left it and, when it goes, stores its placement
// and the folder shown and writes the settings file.
class CMainFrame : public QMainWindow {
 public:
  explicit CMainFrame(CKestoApp& app);
  ~CMainFrame() override;

  // Builds the menu and the panes; false when a part cannot be made.
  bool Create();
  // Restores the stored placement and shows the window (maximised when asked).
  void ShowAtStart(bool maximised);
  // Shows, raises and activates the window (a second start asks for this).
  void BringToFront();
  // Rows of the launcher toolbar in the lower pane.
  int LauncherRows() const { return 1; }

  CThumbView* ThumbView() const { return thumbView_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void OnCommand(int commandId);
  void SaveStateToSettings();

  CKestoApp& app_;
  CThumbView* thumbView_ = nullptr;
  bool settingsWritten_ = false;
};
