// The window's layout: the folder tree beside an inner splitter that holds the thumbnail grid
// above the lower pane, and the main toolbar over them.
#include "app/KestoApp.h"
#include "catalogue/GridGeometry.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"
#include "mainwnd/ToolbarEx.h"
#include "platform/resources/ResourceLibrary.h"
#include "viewer/PictureTakerBar.h"

#include <QAction>

namespace {
// The picture-taker bar's fixed row in folder mode.
constexpr int kPictureTakerRowHeight = 57;
// The grid / lower-pane bar that opening the pane in work-list mode adds to its height.
constexpr int kRowBarHeight = 7;
}  // namespace

bool CMainFrame::CreatePanes() {
  outerSplitter_ = new CSplitterWndEx(Qt::Horizontal, this, this);
  explorer_ = new CExplorer(
      ExplorerContext{app_.Document(), &app_.m_settings, &app_.m_imageAccess, &app_.m_strCurrentFolder,
                      &app_.m_strTreePath, &app_.m_nLaunchMode, &app_.m_strLaunchFile, &app_.m_bTreeReady,
                      &app_.m_bTreeRetried},
      outerSplitter_);
  innerSplitter_ = new CSplitterWndEx(Qt::Vertical, this, outerSplitter_);
  thumbView_ = new CThumbView(ThumbViewContext{app_.Document(), &app_.m_settings, &app_.m_nViewMode,
                                                &app_.m_nGridColumns, &app_.m_bLoading, &app_.m_strWorkDir,
                                                &app_.m_imageAccess},
                               innerSplitter_);
  lowerPane_ = new CFrame(*this, innerSplitter_);
  if (!lowerPane_->Create()) return false;
  outerSplitter_->addWidget(explorer_);
  outerSplitter_->addWidget(innerSplitter_);
  innerSplitter_->addWidget(thumbView_);
  innerSplitter_->addWidget(lowerPane_);
  for (CSplitterWndEx* splitter : {outerSplitter_, innerSplitter_}) {
    splitter->setChildrenCollapsible(true);
    splitter->setStretchFactor(0, splitter == outerSplitter_ ? 0 : 1);
    splitter->setStretchFactor(1, splitter == outerSplitter_ ? 1 : 0);
  }
  outerSplitter_->setSizes({kDefaultTreeWidth, width() - kDefaultTreeWidth});
  setCentralWidget(outerSplitter_);
  ConnectLowerPane();
  return true;
}

bool CMainFrame::InWorkListMode() const { return app_.m_nViewMode == kWorkListMode; }

bool CMainFrame::CurrentListEmpty() const {
  return !Document() || Document()->m_images.CountCurrent() == 0;
}

std::optional<SplitterHost::RowDragMeasures> CMainFrame::DragMeasures() const {
  if (!Document() || !innerSplitter_ || !thumbView_ || !lowerPane_) return std::nullopt;
  // The lower pane keeps room for one launcher button (the rebar's height before it has one).
  const int buttonHeight = lowerPane_->Launcher()->ButtonHeight();
  return RowDragMeasures{static_cast<int>(GetCellSize(app_.m_settings.thumbnailSize).cy),
                         buttonHeight > 0 ? buttonHeight : lowerPane_->Rebar()->height()};
}

void CMainFrame::LowerPaneHeightChanged(int height) { app_.m_nLowerPaneHeight = height; }

// The width the user gives the tree is the one it opens at from now on, in later runs too.
void CMainFrame::TreeWidthChanged(int width) {
  savedTreeWidth_ = width;
  app_.m_settings.treeWidth = width;
}

// The tree column keeps the width it had when work-list mode collapsed it; its bar is locked
// while the column is closed.
void CMainFrame::ShowTreeColumn(bool shown, int width) {
  if (!outerSplitter_) return;
  const QList<int> sizes = outerSplitter_->sizes();
  const int both = sizes.value(0) + sizes.value(1);
  if (!shown && sizes.value(0) > 0) savedTreeWidth_ = sizes.value(0);
  outerSplitter_->SetColumnLocked(!shown);
  outerSplitter_->ApplyBarSizes();
  // On show the tree keeps to the limits its bar has; a splitter not laid out yet has none.
  const int opened = outerSplitter_->isVisible() ? outerSplitter_->LimitColumnDrag(width) : width;
  const int treeWidth = shown ? opened : 0;
  outerSplitter_->setSizes({treeWidth, both - treeWidth});
  // What the tree scrolled to while it was closed is no guide to what the open tree shows.
  if (shown) explorer_->RevealSelection();
}

void CMainFrame::LayoutLowerPane() {
  if (!innerSplitter_) return;
  const int height = innerSplitter_->height();
  int lower = 0;
  if (!InWorkListMode()) {
    lower = kPictureTakerRowHeight;
  } else if (IsChecked(cmd::kLowerPane)) {
    lower = app_.m_nLowerPaneHeight + kRowBarHeight;
  }
  innerSplitter_->SetRowLocked(!InWorkListMode() || lower == 0);
  innerSplitter_->ApplyBarSizes();
  innerSplitter_->setSizes({std::max(height - lower, 0), lower});
}

// Folder mode shows the picture-taker bar in the lower pane; work-list mode puts it away.
void CMainFrame::ConnectLowerPane() {
  connect(this, &CMainFrame::TreeColumnChanged, this, &CMainFrame::ShowTreeColumn);
  connect(this, &CMainFrame::LowerPaneToggled, this, &CMainFrame::LayoutLowerPane);
  connect(this, &CMainFrame::LowerPaneModeChanged, this, [this](int mode) {
    lowerPane_->ShowBandFor(mode == kWorkListMode);
    lowerPane_->LayoutBarButtons();
    LayoutLowerPane();
  });
  connect(this, &CMainFrame::PictureTakerButtonsEnabled, this, [this](const QList<int>& ids, bool enabled) {
    for (int id : ids) {
      if (CBitmapSwitch* button = lowerPane_->PictureBar()->Button(id)) button->setEnabled(enabled);
    }
  });
  connect(this, &CMainFrame::CommandStatesUpdated, lowerPane_, &CFrame::UpdateBarButtons);
  ConnectLauncher();
}

LauncherContext CMainFrame::LauncherState() { return {app_.Document(), &app_.m_settings, &app_.m_strWorkDir}; }

// The launcher's entries decide the poster application's command and both launcher cascades.
void CMainFrame::ConnectLauncher() {
  CLauncher* launcher = lowerPane_->Launcher();
  SetPosterAppFirst(launcher->QuorvinFirst());
  connect(launcher, &CLauncher::EntriesChanged, this, [this, launcher] {
    SetPosterAppFirst(launcher->QuorvinFirst());
    UpdateCommandStates(false);
  });
  thumbView_->SetLauncherMenuFiller([launcher](QMenu& cascade) { return launcher->FillCascade(cascade); });
}

bool CMainFrame::CreateMainToolbar() {
  const ResourceLibrary* library = CurrentResources();
  toolbar_ = new CToolbarEx(this);
  if (!library || !toolbar_->Build(*library)) return false;
  addToolBar(Qt::TopToolBarArea, toolbar_);
  AttachMainToolbar(toolbar_);
  commands_->WireActions(toolbar_->actions());
  return true;
}
