// Prints the colour chart, stored in every space as JPEG and TIFF, through the program's print
// job to the virtual printer's queue, renders each page with Ghostscript's colour management and
// compares every patch with LittleCMS's conversion of what the file stores. Prints the CIEDE2000
// mean and largest difference over all patches of all charts.
//
//   bench_print_colour QUEUE OUTPUT-FOLDER   (where the queue's device writes its PDFs)

#include "bench/BenchApp.h"
#include "catalogue/KestoDoc.h"
#include "mainwnd/MainFrame.h"
#include "printing/PrintJob.h"
#include "printing/PrinterDriver.h"
#include "tests/printing/PrintedChart.h"
#include "tests/support/ColourChart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include <cups/cups.h>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "bench_print_colour: %s\n", what);
  return 1;
}

// Waits until the queue has no job left to do.
bool WaitUntilIdle(const QString& queue) {
  const QByteArray name = queue.toUtf8();
  return QTest::qWaitFor(
      [&] {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(active, 0), jobs);
        return active == 0;
      },
      120000);
}

// The PDF the queue wrote last.
QString NewestOutput(const QString& folder) {
  const QFileInfoList files = QDir(folder).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time);
  return files.isEmpty() ? QString() : files.first().filePath();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc != 3) return Fail("usage: bench_print_colour QUEUE OUTPUT-FOLDER");
  const QString queue = QString::fromLocal8Bit(argv[1]);
  const QString outputs = QString::fromLocal8Bit(argv[2]);
  std::unique_ptr<CKestoApp> app = MakeBenchApp("bench_print_colour");
  if (!app) return 1;
  CPrinterDriver driver, snapshot;
  if (!driver.SelectPrinter(queue) || !snapshot.SelectPrinter(queue)) return Fail("the queue is not one of the maker's printers");
  const PrintJobSettings settings{.host = app.get(), .driver = &driver, .snapshot = &snapshot, .printerName = queue,
                                  .layoutMode = kLayoutFit, .saveSelections = {}, .setPaper = {}};

  QTemporaryDir folder;
  if (!folder.isValid()) return Fail("no private folder");
  CKestoDoc* document = app->Document();
  double sum = 0, largest = 0;
  size_t patches = 0;
  for (const colour_chart::Chart& chart : colour_chart::WriteEveryChart(folder.path())) {
    document->m_images.AddWorkImage(chart.path, 0, 0, 0);
    app->MainFrame()->EnterWorkListMode(true);
    if (!QTest::qWaitFor([&] { return !app->MainFrame()->IsLoading(); }, 60000)) return Fail("the work list did not load");
    for (CThumbItem* item : document->m_images.CurrentChain().Visible()) item->selected = item->path == chart.path;
    if (!RunPrintJob(settings).CloseDialog() || !WaitUntilIdle(queue)) return Fail("a job failed");
    const std::vector<CieLab> printed = printed_chart::PrintedChartColours(NewestOutput(outputs), folder.path());
    const std::vector<CieLab> reference = colour_chart::ReferenceColours(chart, IccProfile::Srgb());
    if (printed.size() != colour_chart::PatchColours().size() || reference.size() != printed.size())
      return Fail("a chart could not be measured");
    for (size_t i = 0; i < printed.size(); ++i) {
      const double difference = DeltaE2000(printed[i], reference[i]);
      sum += difference;
      largest = std::max(largest, difference);
    }
    patches += printed.size();
  }
  if (patches == 0) return Fail("no chart was written");
  std::printf("print_colour_delta_e_mean %.3f\nprint_colour_delta_e_max %.3f\n", sum / double(patches), largest);
  return 0;
}
