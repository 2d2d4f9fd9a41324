// The commands of the menu, the toolbar, the accelerators, the grid's menus and the lower pane.
#include "app/ErrorReport.h"
#include "app/KestoApp.h"
#include "app/Language.h"
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "catalogue/ThumbnailSharing.h"
#include "imaging/ClassifyImageFile.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/CommandRegistry.h"
#include "mainwnd/EnvironmentDlg.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"
#include "mainwnd/PrinterWebInfo.h"
#include "platform/webinfo/WebInfo.h"
#include "printing/PrinterDriver.h"
#include "platform/gdi/MemoryDC.h"

#include <QApplication>

#include <optional>
#include <QScrollBar>
#include <QStatusBar>

namespace {
constexpr int kRenderedPlaceholder = 2;
constexpr int kErrorNoImageAdded = 19;

// Counts texts of the status panes.
QString CountText(int stringId, int count) { return FormatResText(LoadResString(stringId), {QString::number(count)}); }

}  // namespace

void CMainFrame::OnCommand(int commandId) { commands_->Run(commandId); }

void CMainFrame::ShowPrintDialog() {
  // The dialog may change the printer, so the pane's text and the full command states are worked
  // out again afterwards. The progress bar goes first because it lies over the printer pane.
  app_.m_printConfigDlg.DoModal(this);
  DestroyProgressBar();
  ShowPrinterText();
  UpdateCommandStates(true);
}

void CMainFrame::TakeSelectionIntoWorkList() {
  // The copy reads the folder list's selection, so it has to come before the switch to the work
  // list. When nothing could be taken, the mode stays as it is.
  if (AddSelectionToWorkList()) {
    EnterWorkListMode(true);
  } else {
    ReportError(ErrorCode(kErrorNoImageAdded));
  }
}

void CMainFrame::EditSelectedImages(int commandId) {
  // The optional keeps the wait cursor up until the function returns. Revert goes without one, as
  // it puts back a kept thumbnail instead of rendering.
  std::optional<WaitCursor> wait;
  if (commandId != cmd::kRevert) wait.emplace();
  for (CThumbItem* item : Document()->m_images.CurrentChain().Visible()) {
    // Items whose decoder code is 0 are passed over even when selected.
    if (item->selected && item->decoderCode != 0) EditOne(*item, commandId);
  }
  UpdateCommandStates(false);
}

void CMainFrame::EditOne(CThumbItem& item, int commandId) {
  CThumbGrid& grid = thumbView_->Grid();
  // The unedited thumbnail must be kept before the edit replaces or turns it, since kRevert
  // restores from it.
  if (commandId != cmd::kRevert) KeepUneditedThumbnail(item);
  switch (commandId) {
    case cmd::kTurnBack:
    case cmd::kTurnOn:
      item.pendingEdits |= kEditTurned;
      // Turning back adds 3 instead of subtracting 1, which keeps the value within 0 to 3: from 0
      // it gives 3, and from 3 turning on gives 0.
      item.quarterTurns = (item.quarterTurns + (commandId == cmd::kTurnOn ? 1 : 3)) % 4;
      item.appliedEdits |= kEditTurned;
      break;
    case cmd::kCorrect:
      item.appliedEdits |= kEditCorrected;
      item.pendingEdits |= kEditCorrected;
      break;
    case cmd::kRevert:
      item.pendingEdits = 0;
      item.quarterTurns = 0;
      item.appliedEdits = 0;
      RestoreUneditedThumbnail(item);
      break;
  }
  const QRect cell = CellInViewport(item);
  QRect repaint;
  if (commandId == cmd::kCorrect) {
    // The corrected thumbnail is drawn afresh from the file; a picture the correction cannot
    // take keeps its look without the correction.
    grid.DrawCell(item, TRUE, FALSE);
    if (!RenderCorrectedThumbnail(item)) {
      item.appliedEdits = 0;
      grid.DrawCell(item, TRUE, FALSE);
    }
    repaint = cell;
  } else {
    grid.DrawCell(item, FALSE, FALSE);
    const QRect thumb(item.thumbRect.left, item.thumbRect.top, item.thumbRect.Width(), item.thumbRect.Height());
    // The thumbnail's rectangle is relative to its cell, so it is moved by the cell's place in the
    // viewport and widened by 3 pixels to the right and below. A 100 by 80 thumbnail at (10, 12)
    // in a cell at (200, 50) repaints 103 by 83 pixels from (210, 62).
    repaint = thumb.translated(cell.topLeft()).adjusted(0, 0, 3, 3);
  }
  grid.DrawThumbnails(&item);
  thumbView_->viewport()->repaint(repaint);
}

// A picture the correction fails on keeps the thumbnail and decoder it had: the grid's
// placeholder would leave it without a decoder, never to be drawn, printed or opened again.
bool CMainFrame::RenderCorrectedThumbnail(CThumbItem& item) {
  const uint16_t decoderCode = item.decoderCode;
  const RECT thumbRect = item.thumbRect;
  // Moving the device context out leaves the item without one while the new thumbnail is made. On
  // success the old one is freed when this function returns; on failure it is moved back.
  std::unique_ptr<MemoryDC> thumbDC = std::move(item.thumbDC);
  std::shared_ptr<GdiBitmap> thumbBitmap = item.thumbBitmap;
  thumbView_->Grid().PlaceThumbnail(item);
  if (thumbView_->Grid().RenderThumbnail(item) != kRenderedPlaceholder) return true;
  item.decoderCode = decoderCode;
  item.thumbRect = thumbRect;
  item.thumbDC = std::move(thumbDC);
  item.thumbBitmap = std::move(thumbBitmap);
  return false;
}

void CMainFrame::SelectAllImages(int value) {
  CThumbList& images = Document()->m_images;
  images.SelectAll(value);
  thumbView_->Grid().DrawAllCells(TRUE);
  RepaintGrid();
  // The count is read back from the list, so the pane shows what was really selected.
  SetSelectionText(CountText(5062, images.CountSelected()));
  UpdateCommandStates(false);
}

void CMainFrame::RepaintGrid() { thumbView_->viewport()->repaint(); }

// Cell rectangles are kept in grid coordinates, so the scroll position is subtracted: a cell at
// top 500 with the bar at 300 lies at 200. A cell scrolled off above gets a negative top.
QRect CMainFrame::CellInViewport(const CThumbItem& item) const {
  const QPoint scroll(thumbView_->horizontalScrollBar()->value(), thumbView_->verticalScrollBar()->value());
  return QRect(item.cellRect.left, item.cellRect.top, item.cellRect.Width(), item.cellRect.Height()).translated(-scroll);
}

// Every thumbnail of both lists is made again at the new size; a run still loading at the old
// size starts over.
void CMainFrame::SetThumbnailSize(int size) {
  if (IsChecked(cmd::kThumbLarge + size)) return;
  CheckRadio(cmd::kThumbLarge, cmd::kThumbSmall, cmd::kThumbLarge + size);
  app_.m_settings.thumbnailSize = size;
  // The run is stopped before the thumbnails are released, because its workers are still making
  // them at the old size.
  if (timerId_) StopThumbnailLoading();
  const int mode = app_.m_nViewMode;
  // The view mode decides which list the calls work on, so it is switched for each list in turn
  // and must be put back before anything is drawn.
  for (int listMode : {kFolderMode, kWorkListMode}) {
    app_.m_nViewMode = listMode;
    Document()->m_images.ReleaseThumbnails();
  }
  app_.m_nViewMode = mode;
  thumbView_->RebuildBackBuffer();
  RepaintGrid();
  StartThumbnailLoading();
}

void CMainFrame::SetSortOrder(int order) {
  // SortCurrentList is given no order, so the setting has to be stored before the call.
  app_.m_settings.sortOrder = order;
  Document()->SortCurrentList();
  thumbView_->RebuildBackBuffer();
  CheckRadio(cmd::kSortByName, cmd::kSortByDate, cmd::kSortByName + order);
  thumbView_->Grid().DrawThumbnails(nullptr);
  RepaintGrid();
}

void CMainFrame::Refresh() {
  // The tree reads itself afresh and comes back to the folder it shows, which it reads again.
  if (app_.m_nViewMode == kFolderMode) {
    explorer_->OnUpdate(CExplorer::kRefreshHint);
    return;
  }
  CThumbChain& workList = Document()->m_images.WorkList();
  // A loading run passes over items that still have a thumbnail, so these are dropped to have them
  // made again. The file is also classified afresh, as its content may have changed.
  for (CThumbItem* item = workList.Head(); item; item = item->next) {
    item->thumbDC.reset();
    item->thumbCopyDC.reset();
    item->thumbBitmap.reset();
    item->decoderCode = ClassifyImageFile(item->path);
  }
  Document()->SortCurrentList();
  thumbView_->RebuildBackBuffer();
  RepaintGrid();
  StartThumbnailLoading();
}

void CMainFrame::ApplyFileTypeFilter(uint32_t mask) {
  const int mode = app_.m_nViewMode;
  for (int listMode : {kWorkListMode, kFolderMode}) {
    app_.m_nViewMode = listMode;
    CThumbChain& chain = Document()->m_images.CurrentChain();
    CThumbItem* firstSelected = nullptr;
    bool anyFocused = false;
    for (CThumbItem* item = chain.Head(); item; item = item->next) {
      // An item whose type bit is outside the mask loses selection and focus: with mask 5, type
      // bit 2 is cleared and type bit 4 stays.
      if ((mask & item->typeBit) == 0) item->selected = item->focused = 0;
      if (item->selected && !firstSelected) firstSelected = item;
      if (item->focused) anyFocused = true;
    }
    // If the focused item was filtered out, the first item still selected takes the focus; with
    // none selected, the list is left without one.
    if (!anyFocused && firstSelected) firstSelected->focused = 1;
  }
  app_.m_nViewMode = mode;
}

// Each removal is one group of the history, so undo brings back exactly what one removal took.
void CMainFrame::RemoveSelectedFromWorkList() {
  if (app_.m_nViewMode != kWorkListMode) return;
  CThumbList& images = Document()->m_images;
  if (images.CountSelected() == 0) return;
  // A border goes only between groups, never before the first. Removing A and B, then C, leaves A,
  // B, border, C; one undo takes C and the border, the next takes B and A.
  if (images.HistoryGroupCount() > 0) images.PushHistory(kHistoryBorder);
  CThumbChain& workList = images.WorkList();
  for (CThumbItem* item : workList.Visible()) {
    if (!item->selected) continue;
    // The record is written while the item is still in the chain, and carries its turns and edits
    // so that undo can restore them with the path.
    images.PushHistory(FormatHistoryRecord({item->path, item->quarterTurns, item->appliedEdits, item->pendingEdits}));
    workList.RemoveItem(item);
  }
  thumbView_->RebuildBackBuffer();
  thumbView_->Grid().DrawThumbnails(nullptr);
  RepaintGrid();
  SetCountText(CountText(5061, images.CountCurrent()));
  SetSelectionText(CountText(5062, images.CountSelected()));
  UpdateCommandStates(false);
}

void CMainFrame::RestoreLastRemoved() {
  CThumbList& images = Document()->m_images;
  // Stops at the border, which is used up with its group, or when the history is empty. Images
  // come back in reverse order of removal; the sort below puts them in place.
  while (images.HistoryGroupCount() > 0) {
    const QString entry = images.PopHistory();
    if (entry == kHistoryBorder) break;
    const HistoryRecord record = ReadHistoryRecord(entry);
    images.AddWorkImage(record.path, record.quarterTurns, record.appliedEdits, record.pendingEdits);
  }
  Document()->SortCurrentList();
  thumbView_->RebuildBackBuffer();
  RepaintGrid();
  StartThumbnailLoading();
}

// The file types take effect at once: the lists show the new types and load what they lack.
void CMainFrame::ChangeSettings() {
  const uint32_t maskBefore = FileTypeMask(app_.m_settings);
  CEnvironmentDlg(app_.m_settings, app_.m_strWorkDir, this).DoModal();
  const uint32_t mask = FileTypeMask(app_.m_settings);
  // Only a change of the file types needs the lists rebuilt; other settings, or a dialog that
  // changed nothing, end here.
  if (mask == maskBefore) {
    UpdateCommandStates(false);
    return;
  }
  ApplyFileTypeFilter(mask);
  thumbView_->Grid().AssignCells();
  Document()->SortCurrentList();
  thumbView_->RebuildBackBuffer();
  RepaintGrid();
  StartThumbnailLoading();
}

void CMainFrame::ShowPrinterWebInfo() {
  QString driverName;
  // Without a driver name for the current printer there is nothing to ask for, so the command ends
  // silently.
  if (!CPrinterDriver::GetPrinterDriverName(app_.m_strPrinterName, &driverName)) return;
  const WebInfoRequest request =
      MakeWebInfoRequest(driverName, GetLanguageCode(), static_cast<uint32_t>(internalWinId()));
  ShowWebInformation(&request);
}

void CMainFrame::ToggleToolbar() {
  const bool wasChecked = IsChecked(cmd::kToolbar);
  // The toolbar may not be attached or may be gone already; the mark and the saved state change
  // all the same.
  if (mainToolbar_) mainToolbar_->setVisible(!wasChecked);
  savedToolbarChecked_ = !wasChecked;
  SetChecked(cmd::kToolbar, savedToolbarChecked_);
}

void CMainFrame::ToggleStatusBar() {
  // Visibility and check mark are each flipped from their own present value, so they must agree
  // before the call to agree after it.
  statusBar()->setVisible(!statusBar()->isVisible());
  SetChecked(cmd::kStatusBar, !IsChecked(cmd::kStatusBar));
}
