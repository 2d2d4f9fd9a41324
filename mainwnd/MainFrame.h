#pragma once

#include "mainwnd/CommandStates.h"
#include "mainwnd/SplitterWndEx.h"
#include "viewer/LowerPaneFrame.h"
#include "viewer/PreviewHost.h"

#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStringList>

#include <functional>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class CKestoApp;
class CExplorer;
class CKestoDoc;
class CThumbView;
class CommandRegistry;
struct CommandEntry;
class CToolbarEx;
class QAction;
class QLabel;
struct CThumbItem;

// The main window: the thumbnail grid of the current list, the status bar with its progress
// bar, the two modes (folder list and work list), the loading of thumbnails one image per tick
// and the commands of the menu, the toolbar and the lower pane.
//
// The folder tree, the splitters, the main toolbar and the lower pane plug in: the tree calls
// OnFolderSelected and answers SetSelectedFolderCheck; the bars send their command ids to
// OnCommand and follow the signals below.
class SharedThumbnailCache;
class ThumbnailWorkers;

class CMainFrame : public QMainWindow, public SplitterHost, public LowerPaneHost, public PreviewHost {
  Q_OBJECT

 public:
  explicit CMainFrame(CKestoApp& app);
  ~CMainFrame() override;

  // Builds the menu and the panes; false when a part cannot be made.
  bool Create();
  // Restores the stored placement and shows the window (maximised when asked).
  void ShowAtStart(bool maximised);
  // Shows, raises and activates the window (a second start asks for this), through the
  // desktop's activation token that start was given, when there is one.
  void BringToFront(const QByteArray& activationToken = {});
  void BringToForeground() { BringToFront(); }
  // Writes the settings with the window's placement and folder, once: on the confirmed close,
  // or on a termination request, which asks nothing.
  void SaveStateToSettings();
  // The session's end (logout): asks about unsaved turns when `mayAsk`, once; true when the
  // session may end. Once true, closing the window asks nothing more.
  bool ConfirmEndOfSession(bool mayAsk);
  // A later start handed over the file it was started with (not checked yet) and the
  // desktop's activation token it was given.
  void TakeHandedOverFile(const QString& path, const QByteArray& activationToken = {});

  CThumbView* ThumbView() const { return thumbView_; }
  CExplorer* Explorer() const { return explorer_; }
  CSplitterWndEx* OuterSplitter() const { return outerSplitter_; }
  CSplitterWndEx* InnerSplitter() const { return innerSplitter_; }
  CFrame* LowerPane() const { return lowerPane_; }
  CToolbarEx* MainToolbar() const { return toolbar_; }

  // What the splitters and the lower pane ask of the frame.
  bool InWorkListMode() const override;
  bool CurrentListEmpty() const override;
  void RunCommand(int commandId) override { OnCommand(commandId); }
  std::optional<RowDragMeasures> DragMeasures() const override;
  void LowerPaneHeightChanged(int height) override;
  void TreeWidthChanged(int width) override;

  // The texts of the status panes: image count, selection count, printer in use; pane 104 says
  // how many picture files of the folder were left out of its list, and why.
  void SetCountText(const QString& text);
  void SetSelectionText(const QString& text);
  void SetPrinterText(const QString& text);
  void ShowPrinterText();
  QString PaneText(int indicator) const;
  // The progress bar over the printer pane while thumbnails load; null otherwise.
  QProgressBar* ProgressBar() const { return progress_; }

  // The folder tree chose a folder: its files become the folder list and their thumbnails load.
  void OnFolderSelected(const QStringList& paths);
  // Whether the folder selected in the tree still exists; asked when the window is activated.
  void SetSelectedFolderCheck(std::function<bool()> check) { selectedFolderExists_ = std::move(check); }

  // Thumbnail loading of the current list, one item per 10-millisecond tick.
  void StartThumbnailLoading();
  void StopThumbnailLoading();
  bool IsLoading() const { return timerId_ != 0; }

  void EnterFolderMode();
  void EnterWorkListMode(bool full) override;
  LauncherContext LauncherState() override;
  // Copies the selected images of the folder list into the work list, asking about duplicates;
  // whether any selected image could be taken.
  bool AddSelectionToWorkList() override;
  void ToggleLowerPane();
  // Sizes the inner splitter's rows for the mode and the lower pane's state.
  void LayoutLowerPane();

  void UpdateCommandStates(bool full);
  void SetAllCommandStates(int value);
  const CommandStates& States() const { return states_; }
  bool IsCommandEnabled(int commandId) const;
  // The menu action of a command (its check mark and enabled state); null when the menu lacks it.
  QAction* CommandAction(int commandId) const;

  // Commands of the menu, the toolbar, the accelerators, the grid's menus and the lower pane.
  void OnCommand(int commandId);

  // The preview command, and Enter or a double-click on a work-list thumbnail: the preview of the
  // focused image; the command states follow what was done there.
  void OpenPreview();
  // Printing of one image plugs in here; until it does, the preview offers no printing. The
  // action runs its dialog modally over `parent`.
  using ItemAction = std::function<void(CThumbItem& item, QWidget* parent)>;
  void SetSingleImagePrinter(ItemAction print) { printSingleImage_ = std::move(print); }

  // What the preview asks of the frame.
  CThumbList* PreviewImages() override;
  void RefreshItemThumbnail(CThumbItem& item) override;
  bool CanPrintSingleImage() const override;
  void PrintSingleImage(CThumbItem& item, QWidget* parent) override;
  bool CanShowImageInformation() const override;
  void ShowImageInformation(CThumbItem& item, QWidget* parent) override;
  void RunHelpCommand() override;

  // Keeps items of the current file types only selected and focused, in both lists.
  void ApplyFileTypeFilter(uint32_t mask);

  // The main toolbar, once it exists; shown and hidden with the modes and command 0xE800.
  void AttachMainToolbar(QWidget* toolbar) { mainToolbar_ = toolbar; }
  // The launcher's first entry is the poster application (the poster-application command starts it).
  void SetPosterAppFirst(bool first) { posterAppFirst_ = first; }

 signals:
  // The tree column collapses (work-list mode) or opens at the given width (folder mode).
  void TreeColumnChanged(bool shown, int width);
  // The lower pane shows the picture-taker bar (folder mode) or the launcher (work-list mode).
  void LowerPaneModeChanged(int viewMode);
  // The lower pane opens or closes (the lower-pane command).
  void LowerPaneToggled(bool shown);
  // The picture-taker bar's buttons are enabled or disabled.
  void PictureTakerButtonsEnabled(const QList<int>& buttonIds, bool enabled);
  // The tree rebuilds itself at the current folder (the selected folder vanished).
  void TreeRebuildRequested();
  // The command-state flags changed: bars that show commands read IsCommandEnabled again.
  void CommandStatesUpdated();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The folder tree's width before it knows its names, and the narrowest it opens at.
  static constexpr int kDefaultTreeWidth = 150;

  // Creation.
  bool CreatePanes();
  bool CreateMainToolbar();
  void ConnectTree();
  void ConnectLowerPane();
  void ConnectLauncher();
  void ShowTreeColumn(bool shown, int width);
  // The current list changed under the grid: cells, empty-list hint and loading start over.
  void OnListFilled();
  void TakeWaitingHandedOverFiles();
  void BuildMenu();
  void BuildStatusBar();
  void InitMenus();
  void ConnectView();
  void CheckSelectedFolder();
  bool ConfirmCloseWithPendingEdits();

  // Loading.
  void OnLoadTick();
  void EndLoadingRun();
  void ShowLoadingTexts();
  void ShowCountTexts();
  void ShowLeftOutText();
  void CreateProgressBar();
  void PositionProgressBar();
  void DestroyProgressBar();
  // 0 drawn (or nothing to draw), 2 a placeholder was drawn, 1 no grid to draw in; none while
  // the workers are still making the item's thumbnail.
  std::optional<int> TreatLoadItem(CThumbItem& item);
  // The run's items without a thumbnail, those whose cells show first.
  std::vector<const CThumbItem*> ThumbnailsToMake(size_t* onScreen) const;

  // Modes.
  void CollapseTreeColumn();
  void OpenTreeColumn();
  void ShowToolbarAgain();
  void HideToolbarForFolderMode();
  void RefreshGridAndLoad();

  // Commands.
  void RegisterCommands();
  void RegisterCommand(CommandEntry entry);
  void TakeSelectionIntoWorkList();
  // The print dialog, then the printer pane and the commands as the dialog left the printer.
  void ShowPrintDialog();
  void EditSelectedImages(int commandId);
  void EditOne(CThumbItem& item, int commandId);
  bool RenderCorrectedThumbnail(CThumbItem& item);
  void SelectAllImages(int value);
  void SetThumbnailSize(int size);
  void SetSortOrder(int order);
  void Refresh();
  void RemoveSelectedFromWorkList();
  void RestoreLastRemoved();
  void ChangeSettings();
  void ShowPrinterWebInfo();
  void ToggleToolbar();
  void ToggleStatusBar();
  void RepaintGrid();
  QRect CellInViewport(const CThumbItem& item) const;
  void CheckRadio(int first, int last, int chosen);
  void SetChecked(int commandId, bool checked);
  bool IsChecked(int commandId) const;
  void ApplyCommandStatesToActions();
  void RecomputePrinterHelp();
  CurrentListCounts CountCurrentList() const;
  CKestoDoc* Document() const;

  CKestoApp& app_;
  CThumbView* thumbView_ = nullptr;
  CSplitterWndEx* outerSplitter_ = nullptr;
  CSplitterWndEx* innerSplitter_ = nullptr;
  CExplorer* explorer_ = nullptr;
  CFrame* lowerPane_ = nullptr;
  CToolbarEx* toolbar_ = nullptr;
  CommandRegistry* commands_ = nullptr;
  QLabel* countPane_ = nullptr;
  QLabel* leftOutPane_ = nullptr;
  QLabel* selectionPane_ = nullptr;
  QLabel* printerPane_ = nullptr;
  QPointer<QProgressBar> progress_;
  QPointer<QWidget> mainToolbar_;
  CommandStates states_;
  int timerId_ = 0;
  std::unique_ptr<SharedThumbnailCache> thumbnailCache_;
  // The device pixels per logical pixel the workers make thumbnails at, set before each run.
  std::atomic<double> thumbnailRatio_{1};
  std::unique_ptr<ThumbnailWorkers> workers_;
  bool printerAvailable_ = false;
  bool firstProgressLayout_ = false;
  bool savedToolbarChecked_ = true;
  int savedTreeWidth_ = 0;
  bool lowerPaneShown_ = true;
  bool lowerPaneForced_ = false;
  bool posterAppFirst_ = false;
  std::function<bool()> selectedFolderExists_;
  ItemAction printSingleImage_;
  bool shownAtStart_ = false;
  bool settingsWritten_ = false;
  bool endOfSessionConfirmed_ = false;
  bool closeConfirmed_ = false;
  QStringList handedOverFiles_;
};
