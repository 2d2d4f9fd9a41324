// Prints one picture, fitted to a paper of the maker's printer, the way the print job does:
// decode, one printer page, the picture drawn with its JPEG bytes, one CUPS job. Prints the
// time it took and this process's peak memory.
//
//   bench_print_page QUEUE PAPER-NAME PICTURE.jpg

#include "platform/spooler/PrinterDC.h"
#include "printing/PrinterDriver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "bench_print_page: %s\n", what);
  return 1;
}

RECT FitInto(QSize picture, int width, int height) {
  const double scale = std::min(static_cast<double>(width) / picture.width(), static_cast<double>(height) / picture.height());
  return {0, 0, static_cast<int32_t>(picture.width() * scale), static_cast<int32_t>(picture.height() * scale)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) return Fail("usage: bench_print_page QUEUE PAPER-NAME PICTURE.jpg");
  const QString queue = QString::fromLocal8Bit(argv[1]);
  QElapsedTimer clock;
  clock.start();

  CPrinterDriver driver;
  if (!driver.SelectPrinter(queue)) return Fail("the queue is not one of the maker's printers");
  const WORD paper = CPrinterDriver::FindPaperIdByName(queue, {}, QString::fromLocal8Bit(argv[2]), driver.DevMode());
  zrpd::PaperSelection selection{paper, 0, 0};
  if (paper == 0 || !driver.SetItem(zrpd::kPaper, &selection)) return Fail("the paper cannot be chosen");
  QString driverName;
  CPrinterDriver::GetPrinterDriverName(queue, &driverName);

  QFile file(QString::fromLocal8Bit(argv[3]));
  if (!file.open(QIODevice::ReadOnly)) return Fail("the picture cannot be read");
  const QByteArray jpeg = file.readAll();
  QBuffer bytes;
  bytes.setData(jpeg);
  QImageReader reader(&bytes, "jpeg");
  reader.setAllocationLimit(0);
  const QImage picture = reader.read();
  if (picture.isNull()) return Fail("the picture cannot be decoded");

  std::unique_ptr<PrinterDC> dc = CreateDCW(driverName, queue, {}, driver.DevMode());
  if (!dc || dc->StartDoc("Pictavo") <= 0 || dc->StartPage() <= 0) return Fail("the job cannot start");
  const RECT dest = FitInto(picture.size(), dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  dc->StretchImage(picture, {0, 0, picture.width(), picture.height()}, dest, HALFTONE, jpeg);
  if (dc->EndPage() <= 0 || dc->EndDoc() <= 0) return Fail("the job was not taken");

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("submitted_seconds %.3f\nclient_peak_mib %.1f\n", clock.elapsed() / 1000.0, usage.ru_maxrss / 1024.0);
  return 0;
}
