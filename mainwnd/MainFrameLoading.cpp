// The loading run: one item of the current list per 10-millisecond tick is measured, its
// shooting information read and its thumbnail made, with a progress bar over the printer pane.
// The window stays responsive in between, and input to the grid is ignored until the run ends.
#include "app/KestoApp.h"
#include "app/PathParts.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"
#include "mainwnd/ThumbnailMeasure.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimerEvent>

namespace {
constexpr int kLoadIntervalMs = 10;
constexpr int kLoadingStringId = 5064;
constexpr int kLeftOutNotRegularStringId = 5350;
constexpr int kLeftOutUnreachableStringId = 5351;
constexpr int kNoGrid = 1;
}  // namespace

void CMainFrame::StartThumbnailLoading() {
  emit PictureTakerButtonsEnabled({cmd::kTakerSelectAll, cmd::kTakerSelectNone}, false);
  if (!Document()) return;
  if (timerId_) {
    Document()->m_images.SetLoadCursor(nullptr);
    DestroyProgressBar();
    killTimer(timerId_);
    timerId_ = 0;
  }
  CThumbList& images = Document()->m_images;
  images.SetLoadCursor(images.HeadOfCurrent());
  if (images.CountCurrent() != 0) CreateProgressBar();
  app_.m_bLoading = 1;
  SetAllCommandStates(0);
  repaint();
  timerId_ = startTimer(kLoadIntervalMs, Qt::PreciseTimer);
}

void CMainFrame::StopThumbnailLoading() {
  if (Document()) Document()->m_images.SetLoadCursor(nullptr);
  DestroyProgressBar();
  if (timerId_) killTimer(timerId_);
  timerId_ = 0;
  if (app_.m_nViewMode == kFolderMode && Document() && Document()->m_images.CountCurrent() != 0)
    emit PictureTakerButtonsEnabled({cmd::kTakerSelectAll, cmd::kTakerSelectNone}, true);
  app_.m_bLoading = 0;
  states_.SetAll(1);
  UpdateCommandStates(false);
}

void CMainFrame::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timerId_ || timerId_ == 0) {
    QMainWindow::timerEvent(event);
    return;
  }
  if (Document()) OnLoadTick();
}

void CMainFrame::OnLoadTick() {
  ShowLoadingTexts();
  CThumbList& images = Document()->m_images;
  CThumbItem* item = images.LoadCursor();
  if (!item) {
    EndLoadingRun();
    return;
  }
  const int result = TreatLoadItem(*item);
  images.SetLoadCursor(item->next);
  if (result == kNoGrid) {
    EndLoadingRun();
    return;
  }
  thumbView_->Grid().DrawThumbnails(nullptr);
  thumbView_->viewport()->repaint();
}

// 0 drawn (or nothing to draw), 2 a placeholder was drawn, 1 no grid to draw in.
int CMainFrame::TreatLoadItem(CThumbItem& item) {
  if (!MatchesTypeMask(item.path, FileTypeMask(app_.m_settings))) return 0;
  if (progress_) progress_->setValue(progress_->value() + 1);
  if (item.thumbDC) return 0;
  MeasureWithFallbacks(app_.m_imageAccess, item);
  thumbView_->Grid().PlaceThumbnail(item);
  return thumbView_->Grid().RenderThumbnail(item);
}

void CMainFrame::EndLoadingRun() {
  StopThumbnailLoading();
  ShowCountTexts();
  if (app_.m_nLaunchMode == 2) app_.m_nLaunchMode = 1;
}

void CMainFrame::ShowLoadingTexts() {
  SetCountText(LoadResString(kLoadingStringId));
  SetSelectionText({});
  SetPrinterText({});
}

// Pane 103: the current printer.
void CMainFrame::ShowPrinterText() {
  SetPrinterText(FormatResText(LoadResString(5063), {app_.m_strPrinterName}));
}

void CMainFrame::ShowCountTexts() {
  CThumbList& images = Document()->m_images;
  SetCountText(FormatResText(LoadResString(5061), {QString::number(images.CountCurrent())}));
  SetSelectionText(FormatResText(LoadResString(5062), {QString::number(images.CountSelected())}));
  ShowPrinterText();
  ShowLeftOutText();
}

void CMainFrame::ShowLeftOutText() {
  const LeftOutFiles leftOut = explorer_ && !InWorkListMode() ? explorer_->LeftOut() : LeftOutFiles{};
  QStringList parts;
  if (leftOut.notRegular > 0)
    parts << FormatResText(LoadResString(kLeftOutNotRegularStringId), {QString::number(leftOut.notRegular)});
  if (leftOut.unreachable > 0)
    parts << FormatResText(LoadResString(kLeftOutUnreachableStringId), {QString::number(leftOut.unreachable)});
  leftOutPane_->setText(parts.join(QStringLiteral("; ")));
  leftOutPane_->setVisible(!parts.isEmpty());
}

// The bar lies over the printer pane, one pixel inside it at the top and bottom.
void CMainFrame::CreateProgressBar() {
  if (progress_ || !printerPane_) return;
  progress_ = new QProgressBar(statusBar());
  progress_->setTextVisible(false);
  progress_->setRange(0, static_cast<uint16_t>(Document()->m_images.CountCurrent()));
  progress_->setValue(0);
  PositionProgressBar();
  progress_->show();
}

void CMainFrame::PositionProgressBar() {
  if (!progress_ || !printerPane_) return;
  QRect pane = printerPane_->geometry().adjusted(0, 1, app_.m_nProgressInset, -1);
  if (firstProgressLayout_ && app_.m_nProgressInset > 0) {
    pane.adjust(0, 0, 2, 0);
    firstProgressLayout_ = false;
  }
  progress_->setGeometry(pane);
}

void CMainFrame::DestroyProgressBar() { delete progress_.data(); }
