#pragma once

#include <QMainWindow>

class CKestoApp;
class CThumbView;
class QLabel;

// The main window. It opens where the settings left it and, when it goes, stores its placement
// and the folder shown and writes the settings file (only once it was shown at start).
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

  CThumbView* ThumbView() const { return thumbView_; }

  // The texts of the status panes: image count, selection count, printer in use.
  void SetCountText(const QString& text);
  void SetSelectionText(const QString& text);
  void SetPrinterText(const QString& text);
  QString PaneText(int indicator) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void BuildStatusBar();
  void OnCommand(int commandId);
  void SaveStateToSettings();

  CKestoApp& app_;
  CThumbView* thumbView_ = nullptr;
  QLabel* countPane_ = nullptr;
  QLabel* selectionPane_ = nullptr;
  QLabel* printerPane_ = nullptr;
  bool shownAtStart_ = false;
  bool settingsWritten_ = false;
};
