// The print dialog's first opening on the scheduler libcups is pointed at: every supported
// printer listed, every option list read and filled. Prints the seconds until the window is
// up and ready for input.
#include "platform/resources/ResourceLibrary.h"
#include "printing/PrintConfigDlg.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetCurrentResources(ResourceLibrary::Load("409"));
  if (!CurrentResources()) {
    std::fprintf(stderr, "bench_print_dialog_open: no resource library\n");
    return 1;
  }
  QString printer;
  CPrintConfigDlg dialog(printer);
  QElapsedTimer clock;
  double seconds = -1;
  QTimer::singleShot(0, [&] {
    seconds = clock.elapsed() / 1000.0;
    if (QDialog* window = dialog.Window()) window->close();
  });
  clock.start();
  dialog.DoModal(nullptr);
  if (seconds < 0) {
    std::fprintf(stderr, "bench_print_dialog_open: the dialog did not open\n");
    return 1;
  }
  std::printf("open_seconds %.4f\n", seconds);
  return 0;
}
