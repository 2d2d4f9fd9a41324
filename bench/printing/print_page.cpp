// Prints one picture the way a user does from the print dialog: the main window over a work list
// of that picture, the print job fitting it to the named paper of a maker's queue, one CUPS job.
// Prints the seconds until the job was handed to CUPS, the peak memory of this process while
// the job ran, and the decoded picture's size (width x height x 4 bytes).
//
//   bench_print_page QUEUE PAPER-NAME PICTURE

#include "bench/BenchApp.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/MainFrame.h"
#include "printing/PrintJob.h"
#include "printing/PrinterDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTest>

#include <cstdio>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "bench_print_page: %s\n", what);
  return 1;
}

// The peak resident memory is counted from here on (Linux: writing 5 to clear_refs resets it).
bool ResetPeakMemory() {
  QFile clear("/proc/self/clear_refs");
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double PeakMemoryMiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc != 4) return Fail("usage: bench_print_page QUEUE PAPER-NAME PICTURE");
  const QString queue = QString::fromLocal8Bit(argv[1]);
  const QString path = QString::fromLocal8Bit(argv[3]);
  std::unique_ptr<CKestoApp> app = MakeBenchApp("bench_print_page");
  if (!app) return 1;

  CPrinterDriver driver, snapshot;
  if (!driver.SelectPrinter(queue) || !snapshot.SelectPrinter(queue)) return Fail("the queue is not one of the maker's printers");
  const QString paperName = QString::fromLocal8Bit(argv[2]);
  const WORD paper = CPrinterDriver::FindPaperIdByName(queue, {}, paperName, driver.DevMode());
  auto setPaper = [&](int id) {
    zrpd::PaperSelection selection{static_cast<WORD>(id), 0, 0};
    return driver.SetItem(zrpd::kPaper, &selection) != FALSE;
  };
  if (paper == 0 || !setPaper(paper)) return Fail("the paper cannot be chosen");

  CKestoDoc* document = app->Document();
  document->m_images.AddWorkImage(path, 0, 0, 0);
  app->MainFrame()->EnterWorkListMode(true);
  if (!QTest::qWaitFor([&] { return !app->MainFrame()->IsLoading(); }, 600000)) return Fail("the work list did not load");
  for (CThumbItem* item : document->m_images.CurrentChain().Visible()) item->selected = 1;

  const PrintJobSettings settings{
      .host = app.get(), .driver = &driver, .snapshot = &snapshot, .printerName = queue, .layoutMode = kLayoutFit,
      .saveSelections = {}, .setPaper = setPaper};

  const QSize size = QImageReader(path).size();
  if (!ResetPeakMemory()) return Fail("the peak memory cannot be measured");
  QElapsedTimer clock;
  clock.start();
  const PrintJobOutcome outcome = RunPrintJob(settings);
  const double seconds = clock.elapsed() / 1000.0;
  if (!outcome.CloseDialog()) return Fail("the job failed");
  std::printf("submitted_seconds %.3f\njob_peak_mib %.1f\ndecoded_mib %.1f\n", seconds, PeakMemoryMiB(),
              double(size.width()) * size.height() * 4 / 1048576.0);
  return 0;
}
