// The print dialog's page preview following a change of layout: the main window over a work list
// of one picture, the print dialog open on the maker's queue, and the layout switched between
// fill and fit by clicking the radio buttons. Prints the median milliseconds from the click until
// the preview has painted the new page.
//
//   bench_print_preview_update PICTURE

#include "bench/BenchApp.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/MainFrame.h"
#include "printing/PagePreview.h"
#include "printing/PrintConfigDlg.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kChanges = 21;

// Counts the preview's paints.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

int Fail(const char* what) {
  std::fprintf(stderr, "bench_print_preview_update: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc != 2) return Fail("usage: bench_print_preview_update PICTURE");
  std::unique_ptr<CKestoApp> app = MakeBenchApp("bench_print_preview_update");
  if (!app) return 1;
  CKestoDoc* document = app->Document();
  document->m_images.AddWorkImage(QString::fromLocal8Bit(argv[1]), 0, 0, 0);
  app->MainFrame()->EnterWorkListMode(true);
  if (!QTest::qWaitFor([&] { return !app->MainFrame()->IsLoading(); }, 600000)) return Fail("the work list did not load");
  for (CThumbItem* item : document->m_images.CurrentChain().Visible()) item->selected = 1;

  CPrintConfigDlg& dialog = app->m_printConfigDlg;
  std::vector<double> milliseconds;
  QTimer::singleShot(0, [&] {
    QDialog* window = dialog.Window();
    auto* preview = window ? window->findChild<PagePreview*>(pcd::kPreviewName) : nullptr;
    if (!preview || !QTest::qWaitForWindowExposed(window)) return;
    PaintCounter counter;
    preview->installEventFilter(&counter);
    for (int change = 0; change < kChanges; ++change) {
      QWidget* radio = dialog.Control(change % 2 ? pcd::kFillRadio : pcd::kFitRadio);
      const int before = counter.paints;
      QElapsedTimer clock;
      clock.start();
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
      if (!QTest::qWaitFor([&] { return counter.paints > before; }, 5000)) return;
      milliseconds.push_back(clock.nsecsElapsed() / 1e6);
    }
    window->close();
  });
  dialog.DoModal(app->MainFrame());
  if (milliseconds.size() != kChanges) return Fail("the preview did not follow the layout");
  std::nth_element(milliseconds.begin(), milliseconds.begin() + kChanges / 2, milliseconds.end());
  std::printf("print_dialog_preview_update_ms %.2f\n", milliseconds[kChanges / 2]);
  return 0;
}
