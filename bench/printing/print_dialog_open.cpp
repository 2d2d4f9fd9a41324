// The print dialog on the scheduler libcups is pointed at: every supported printer listed, every
// option list read and filled. Prints the seconds until the window is up and ready for input at
// the first opening and at the next, and how many PPDs the spooler side downloaded or had
// confirmed unchanged for each.
#include "platform/resources/ResourceLibrary.h"
#include "platform/spooler/QueuePpd.h"
#include "printing/PrintConfigDlg.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// Seconds until the opened window handles its first event; negative when it did not open.
double OpenOnce(CPrintConfigDlg& dialog) {
  QElapsedTimer clock;
  double seconds = -1;
  QTimer::singleShot(0, [&] {
    seconds = clock.elapsed() / 1000.0;
    if (QDialog* window = dialog.Window()) window->close();
  });
  clock.start();
  dialog.DoModal(nullptr);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetCurrentResources(ResourceLibrary::Load("409"));
  if (!CurrentResources()) {
    std::fprintf(stderr, "bench_print_dialog_open: no resource library\n");
    return 1;
  }
  QString printer;
  CPrintConfigDlg dialog(printer);
  for (const char* opening : {"open", "reopen"}) {
    const QueuePpd::FetchCounts before = QueuePpd::Counts();
    const double seconds = OpenOnce(dialog);
    if (seconds < 0) {
      std::fprintf(stderr, "bench_print_dialog_open: the dialog did not open\n");
      return 1;
    }
    const QueuePpd::FetchCounts after = QueuePpd::Counts();
    std::printf("%s_seconds %.4f\n", opening, seconds);
    std::printf("%s_ppd_downloads %d confirmed %d\n", opening, after.downloads - before.downloads,
                after.confirmed - before.confirmed);
  }
  return 0;
}
