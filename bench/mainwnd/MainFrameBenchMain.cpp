// Opens one folder in the real main window (offscreen, 1600 x 1000) by clicking it in the
// folder tree, and prints how long the first thumbnail, the first screen of thumbnails and the
// whole loading run take, how much of the run was the loading ticks' own work, the peak
// memory it added, and then how long the grid takes to redraw its screen of thumbnails whole
// (the best of several redraws, drawn and copied to the window).
// Usage: pictavo-bench-mainwnd FOLDER (FOLDER directly below $HOME/Documents).
#include "app/root/KestoApp.h"
#include "bench/BenchApp.h"
#include "bench/BenchFolderTree.h"
#include "app/ResString.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/controls/DisComboFind.h"
#include "mainwnd/Explorer.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Times the timer events the main window handles: its loading tick is one of them, so their
// sum is the work of the loading run and the rest of its wall time is the tick's pacing.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  QObject* timedReceiver = nullptr;
  qint64 timedNanoseconds = 0;

  bool notify(QObject* receiver, QEvent* event) override {
    if (receiver != timedReceiver || event->type() != QEvent::Timer) return QApplication::notify(receiver, event);
    QElapsedTimer clock;
    clock.start();
    const bool handled = QApplication::notify(receiver, event);
    timedNanoseconds += clock.nsecsElapsed();
    return handled;
  }
};

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The number of drawable items whose cells show in the grid's viewport, once every one of them
// has its thumbnail; 0 before that.
int FirstScreenCells(CKestoApp& app, CThumbView* view) {
  const int top = view->verticalScrollBar()->value();
  const int bottom = top + view->viewport()->height();
  int shown = 0;
  for (CThumbItem* item : app.Document()->m_images.CurrentChain().Visible()) {
    if (item->cellRect.top >= bottom || item->cellRect.bottom <= top || item->decoderCode == 0) continue;
    if (!item->thumbDC) return 0;
    ++shown;
  }
  return shown;
}

constexpr int kGridRedraws = 20;

qint64 BestGridRedrawNanoseconds(CThumbView& view) {
  qint64 best = -1;
  for (int i = 0; i < kGridRedraws; ++i) {
    QElapsedTimer clock;
    clock.start();
    view.RedrawAll();
    const qint64 spent = clock.nsecsElapsed();
    if (best < 0 || spent < best) best = spent;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  TimedApplication application(argc, argv);
  const CDisComboFind wholeEntryComboSearch;
  if (argc != 2) {
    std::fprintf(stderr, "usage: pictavo-bench-mainwnd FOLDER\n");
    return 2;
  }
  const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const std::unique_ptr<CKestoApp> owner = MakeBenchApp("pictavo-bench-mainwnd");
  if (!owner) return 1;
  CKestoApp& app = *owner;
  CMainFrame* frame = app.MainFrame();
  frame->resize(1600, 1000);
  frame->show();
  if (!QTest::qWaitForWindowExposed(frame)) return 1;
  const auto loadingEnded = [&] { return QTest::qWaitFor([&] { return !frame->IsLoading(); }, 60000); };
  if (!loadingEnded()) return 1;
  frame->UpdateCommandStates(false);
  frame->CommandAction(cmd::kFolderMode)->trigger();
  if (!loadingEnded() || app.m_nViewMode != kFolderMode) {
    std::fprintf(stderr, "pictavo-bench-mainwnd: folder mode did not start\n");
    return 1;
  }

  QTreeWidgetItem* item = TreeItemFor(frame->Explorer(), folder);
  if (!item) {
    std::fprintf(stderr, "pictavo-bench-mainwnd: %s is not below Documents in the tree\n", argv[1]);
    return 1;
  }
  application.timedReceiver = frame;
  const long peakBefore = PeakResidentKiB();
  QElapsedTimer clock;
  clock.start();
  CExplorer* tree = frame->Explorer();
  tree->scrollToItem(item);
  const QRect itemRect = tree->visualItemRect(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(itemRect.left() + 4, itemRect.center().y()));
  qint64 firstThumbnail = -1, firstScreen = -1;
  int firstScreenCells = 0;
  while (app.m_bLoading || frame->IsLoading() || firstScreen < 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (firstThumbnail < 0 && app.Document()->m_images.FolderList().Head() &&
        app.Document()->m_images.FolderList().Head()->thumbDC)
      firstThumbnail = clock.elapsed();
    if (firstScreen < 0 && (firstScreenCells = FirstScreenCells(app, frame->ThumbView())) > 0)
      firstScreen = clock.elapsed();
    const bool ended = !app.m_bLoading && !frame->IsLoading();
    if ((ended && firstScreen < 0 && clock.elapsed() > 2000) || clock.elapsed() > 300000) {
      std::fprintf(stderr, "pictavo-bench-mainwnd: no first screen of thumbnails (%d images, %d in the folder list, loading %s)\n",
                   app.Document()->m_images.CountCurrent(), app.Document()->m_images.FolderList().CountVisible(), ended ? "ended" : "running");
      return 1;
    }
  }
  const qint64 folderLoad = clock.elapsed();
  const qint64 workMs = application.timedNanoseconds / 1000000;
  const int images = app.Document()->m_images.CountCurrent();
  const qint64 gridRedraw = BestGridRedrawNanoseconds(*frame->ThumbView());

  QTextStream out(stdout);
  out << "images " << images << " first_thumbnail_ms " << firstThumbnail << " first_screen_cells " << firstScreenCells << " first_screen_ms " << firstScreen << " folder_load_ms " << folderLoad
      << " tick_work_ms " << workMs << " pacing_ms " << folderLoad - workMs << " peak_rss_before_kib "
      << peakBefore << " peak_rss_after_kib " << PeakResidentKiB() << " grid_redraw_us " << gridRedraw / 1000
      << "\n";
  out.flush();
  SetCurrentResources(nullptr);
  return 0;
}
