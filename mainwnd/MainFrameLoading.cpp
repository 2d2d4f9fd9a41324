// The loading run: the items of the current list are measured, their shooting information read
// and their thumbnails made, with a progress bar over the printer pane. The workers make the
// thumbnails ahead, those on screen first; each 10-millisecond tick places, in list order, every
// one made since the last tick within a few milliseconds (and passes every item that has one),
// stepping the progress bar once for each and redrawing the grid once. This departs from the one
// item per tick the loader once had; the order, the steps, the texts and the redraws stay. An
// item the workers do not owe (added since the run started, or edited meanwhile) is made by the
// tick itself. The window stays responsive in between, and input to the grid is ignored until
// the run ends.
#include "app/root/KestoApp.h"
#include "app/PathParts.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"
#include "mainwnd/LoadingThumbnail.h"
#include "mainwnd/ThumbnailWorkers.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimerEvent>

namespace {
constexpr int kLoadIntervalMs = 10;
// What one tick may spend placing thumbnails, so that the window answers between ticks.
constexpr qint64 kPlacingBudgetNs = 4'000'000;
// Thumbnails made ahead beyond those on screen, per worker.
constexpr size_t kAheadPerWorker = 4;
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
  size_t onScreen = 0;
  const std::vector<const CThumbItem*> toMake = ThumbnailsToMake(&onScreen);
  thumbnailRatio_ = thumbView_->DeviceRatio();
  workers_->Start(toMake, app_.m_settings.thumbnailSize, onScreen + kAheadPerWorker * workers_->Threads());
  if (images.CountCurrent() != 0) CreateProgressBar();
  app_.m_bLoading = 1;
  SetAllCommandStates(0);
  repaint();
  timerId_ = startTimer(kLoadIntervalMs, Qt::PreciseTimer);
}

void CMainFrame::StopThumbnailLoading() {
  if (Document()) Document()->m_images.SetLoadCursor(nullptr);
  workers_->Stop();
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
  if (!images.LoadCursor()) {
    EndLoadingRun();
    return;
  }
  QElapsedTimer clock;
  clock.start();
  bool treated = false;
  while (CThumbItem* item = images.LoadCursor()) {
    // An item that has its thumbnail costs a step of the bar, not a share of the budget: a run
    // over a list loaded before ends at its first tick, however long the list.
    const bool loadedBefore = item->thumbDC != nullptr;
    const std::optional<int> result = TreatLoadItem(*item);
    if (!result) break;
    images.SetLoadCursor(item->next);
    treated = true;
    if (*result == kNoGrid) {
      EndLoadingRun();
      return;
    }
    if (!loadedBefore && clock.nsecsElapsed() >= kPlacingBudgetNs) break;
  }
  if (!treated) return;
  thumbView_->Grid().DrawThumbnails(nullptr);
  thumbView_->viewport()->repaint();
}

std::optional<int> CMainFrame::TreatLoadItem(CThumbItem& item) {
  if (!MatchesTypeMask(item.path, FileTypeMask(app_.m_settings))) {
    workers_->Forget(item);
    return 0;
  }
  std::unique_ptr<CThumbItem> made;
  if (!item.thumbDC && workers_->Owes(item)) {
    made = workers_->Take(item, app_.m_settings.thumbnailSize);
    if (!made && workers_->Owes(item)) return std::nullopt;
  }
  if (progress_) progress_->setValue(progress_->value() + 1);
  if (item.thumbDC) {
    workers_->Forget(item);
    return 0;
  }
  CThumbGrid& grid = thumbView_->Grid();
  if (made) return grid.AdoptThumbnail(item, *made);
  MakeLoadingThumbnail(app_.m_imageAccess, *thumbnailCache_, item, app_.m_settings.thumbnailSize,
                       thumbView_->DeviceRatio());
  return grid.CompleteThumbnail(item);
}

std::vector<const CThumbItem*> CMainFrame::ThumbnailsToMake(size_t* onScreen) const {
  std::vector<const CThumbItem*> shown, later;
  const int top = thumbView_->verticalScrollBar()->value();
  const int bottom = top + thumbView_->viewport()->height();
  // The tick passes an item its type mask leaves out without a thumbnail: none is made for it.
  const uint32_t typeMask = FileTypeMask(app_.m_settings);
  for (CThumbItem* item : Document()->m_images.CurrentChain().Visible()) {
    if (item->thumbDC || !MatchesTypeMask(item->path, typeMask)) continue;
    const bool onView = item->cellRect.bottom > top && item->cellRect.top < bottom;
    (onView ? shown : later).push_back(item);
  }
  *onScreen = shown.size();
  shown.insert(shown.end(), later.begin(), later.end());
  return shown;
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
