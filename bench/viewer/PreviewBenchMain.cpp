// Opens the preview (offscreen, 1600 x 1000) on the pictures given, in that order, and prints:
//   first_render_ms        the time to the first cached rendering of every picture, stepping to
//                          each with the next-image command
//   last_first_render_ms   that time for the last picture alone
//   zoom_step_ms           one repaint after the zoom went to 400 % (last picture)
//   pan_step_ms            one drag move at 400 % (last picture; the mean of 20)
//   peak_rss_kib           the process's peak once the last picture is also rendered corrected
// Usage: pictavo-bench-preview PICTURE...
#include "app/root/KestoApp.h"
#include "bench/BenchApp.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/MainFrame.h"
#include "platform/resources/ResourceLibrary.h"
#include "viewer/PreviewDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Milliseconds until the shown picture's cache exists; -1 when it never comes.
qint64 UntilRendered(CPreviewDlg& preview, bool corrected, const QElapsedTimer& clock) {
  while (!preview.HasCache(corrected)) {
    if (clock.elapsed() > 600000) return -1;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return clock.elapsed();
}

void Send(CPreviewDlg& preview, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, at, preview.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&preview, &event);
}

struct Results {
  qint64 firstRender = 0;
  qint64 lastFirstRender = 0;
  double zoomStep = 0;
  double panStep = 0;
  bool ok = false;
};

Results Measure(CKestoApp& app, CPreviewDlg& preview, int pictures) {
  Results results;
  preview.resize(1600, 1000);
  QElapsedTimer clock;
  for (int picture = 0; picture < pictures; ++picture) {
    clock.start();
    if (picture > 0) preview.OnCommand(10007);
    const qint64 elapsed = UntilRendered(preview, false, clock);
    if (elapsed < 0) return results;
    results.firstRender += elapsed;
    results.lastFirstRender = elapsed;
  }
  preview.repaint();
  app.m_bZoomToFit = 0;
  app.m_nZoomPercent = 400;
  clock.start();
  preview.RepaintView();
  results.zoomStep = double(clock.nsecsElapsed()) / 1e6;

  const RECT view = app.m_rcZoomView;
  const QPoint centre((view.left + view.right) / 2, (view.top + view.bottom) / 2);
  Send(preview, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
  constexpr int kMoves = 20;
  clock.start();
  for (int move = 1; move <= kMoves; ++move)
    Send(preview, QEvent::MouseMove, centre + QPoint(move * 7, move * 3), Qt::NoButton, Qt::LeftButton);
  results.panStep = double(clock.nsecsElapsed()) / 1e6 / kMoves;
  Send(preview, QEvent::MouseButtonRelease, centre + QPoint(kMoves * 7, kMoves * 3), Qt::LeftButton, Qt::NoButton);

  preview.OnCommand(10039);
  clock.start();
  results.ok = UntilRendered(preview, true, clock) >= 0 && preview.RenderCount() == pictures + 1;
  return results;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pictavo-bench-preview PICTURE...\n");
    return 2;
  }
  const std::unique_ptr<CKestoApp> owner = MakeBenchApp("pictavo-bench-preview");
  if (!owner) return 1;
  CKestoApp& app = *owner;
  CMainFrame* frame = app.MainFrame();
  frame->show();
  const auto loadingEnded = [&] { return QTest::qWaitFor([&] { return !frame->IsLoading(); }, 600000); };
  if (!QTest::qWaitForWindowExposed(frame) || !loadingEnded()) return 1;
  CThumbList& images = app.Document()->m_images;
  for (int i = 1; i < argc; ++i) images.AddWorkImage(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath(), 0, 0, 0);
  frame->EnterWorkListMode(true);
  if (!loadingEnded()) return 1;
  for (CThumbItem* item : images.WorkList().Visible()) item->focused = item == images.WorkList().FirstVisible();

  Results results;
  CPreviewDlg preview(app, *frame, frame);
  QTimer::singleShot(0, &preview, [&] {
    results = Measure(app, preview, argc - 1);
    preview.reject();
  });
  preview.DoModal();
  if (!results.ok) {
    std::fprintf(stderr, "pictavo-bench-preview: a picture was not rendered once per tone\n");
    return 1;
  }
  QTextStream(stdout) << "first_render_ms " << results.firstRender << " last_first_render_ms " << results.lastFirstRender
                      << " zoom_step_ms " << results.zoomStep << " pan_step_ms " << results.panStep << " peak_rss_kib "
                      << PeakResidentKiB() << "\n";
  SetCurrentResources(nullptr);
  return 0;
}
