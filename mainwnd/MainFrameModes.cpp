// The two modes: the folder list beside the folder tree with the picture-taker bar below, and
// the work list with the launcher below and the tree column collapsed.
#include "app/KestoApp.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "catalogue/ThumbnailSharing.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/DlgMSGBox.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"

#include <QAction>

#include <algorithm>

namespace {
constexpr int kFolderModeLowerPaneHeight = 50;
}  // namespace

void CMainFrame::EnterWorkListMode(bool full) {
  app_.m_nViewMode = kWorkListMode;
  if (full) {
    emit PictureTakerButtonsEnabled({cmd::kTakerSelectAll, cmd::kTakerSelectNone, cmd::kTakerAddToWorkList,
                                     cmd::kTakerAddAndShow},
                                    false);
    thumbView_->setFocus();
    if (lowerPaneForced_) {
      SetChecked(cmd::kLowerPane, true);
      ToggleLowerPane();
      lowerPaneForced_ = false;
    }
    CollapseTreeColumn();
    emit LowerPaneModeChanged(kWorkListMode);
    if (savedToolbarChecked_) ShowToolbarAgain();
  }
  RefreshGridAndLoad();
}

void CMainFrame::EnterFolderMode() {
  app_.m_nViewMode = kFolderMode;
  const int lowerPaneHeight = app_.m_nLowerPaneHeight;
  app_.m_nLowerPaneHeight = kFolderModeLowerPaneHeight;
  if (!lowerPaneShown_) {
    ToggleLowerPane();
    lowerPaneForced_ = true;
  }
  emit PictureTakerButtonsEnabled({cmd::kTakerAddToWorkList, cmd::kTakerAddAndShow}, true);
  thumbView_->setFocus();
  OpenTreeColumn();
  emit LowerPaneModeChanged(kFolderMode);
  HideToolbarForFolderMode();
  RefreshGridAndLoad();
  app_.m_nLowerPaneHeight = lowerPaneHeight;
  // What was removed from the work list cannot come back once the folder list is shown.
  Document()->m_images.ClearHistory();
}

void CMainFrame::RefreshGridAndLoad() {
  Document()->SortCurrentList();
  thumbView_->RebuildBackBuffer();
  thumbView_->Grid().DrawAllCells(TRUE);
  thumbView_->viewport()->repaint();
  StartThumbnailLoading();
}

// The tree column and its splitter live in the outer splitter, which keeps the width the column
// had so that folder mode opens it as it was.
void CMainFrame::CollapseTreeColumn() {
  emit TreeColumnChanged(false, 0);
}

// Until the user gives the tree a width, it opens as wide as the names it shows.
void CMainFrame::OpenTreeColumn() {
  if (savedTreeWidth_ == 0) savedTreeWidth_ = std::max(kDefaultTreeWidth, explorer_->WidthForNames());
  emit TreeColumnChanged(true, savedTreeWidth_);
}

void CMainFrame::ShowToolbarAgain() {
  if (mainToolbar_) mainToolbar_->show();
  SetChecked(cmd::kToolbar, savedToolbarChecked_);
}

void CMainFrame::HideToolbarForFolderMode() {
  savedToolbarChecked_ = IsChecked(cmd::kToolbar);
  if (!savedToolbarChecked_) return;
  if (mainToolbar_) mainToolbar_->hide();
  SetChecked(cmd::kToolbar, false);
}

void CMainFrame::ToggleLowerPane() {
  const bool open = IsChecked(cmd::kLowerPane);
  lowerPaneShown_ = !open;
  SetChecked(cmd::kLowerPane, !open);
  emit LowerPaneToggled(lowerPaneShown_);
}

bool CMainFrame::AddSelectionToWorkList() {
  CThumbList& images = Document()->m_images;
  const int32_t correction = app_.m_settings.qualityOption == 1 ? kEditCorrected : 0;
  DuplicateQuestion question(this);
  bool anySeen = false;
  for (CThumbItem* item : images.FolderList().Visible()) {
    if (!item->selected || item->decoderCode == 0) continue;
    anySeen = true;
    const auto isDuplicate = [&] { return !images.WorkItemsWithPath(item->path).empty(); };
    if (!question.Admits(item->path, isDuplicate)) continue;
    CThumbItem* added = images.AddWorkImage(item->path, item->quarterTurns, item->appliedEdits | correction,
                                            item->pendingEdits | correction);
    ShareThumbnail(*item, *added);
  }
  if (anySeen) app_.m_nViewMode = kWorkListMode;
  return anySeen;
}
