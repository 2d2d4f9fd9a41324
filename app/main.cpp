#include "app/KestoApp.h"
#include "app/Version.h"
#include "mainwnd/DisComboFind.h"
#include "platform/base/NativeName.h"
#include "platform/process/TerminationSignals.h"

#include <QApplication>

namespace {
// The arguments Qt left (it takes its own options out of argv), each byte for byte: the image
// path may be a name that is no valid UTF-8, which QCoreApplication::arguments() would spoil.
QStringList ProgramArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << NameFromNative(argv[i]);
  return arguments;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const CDisComboFind wholeEntryComboSearch;
  QApplication::setApplicationName("Pictavo");
  QApplication::setApplicationVersion(kPictavoVersion);
  // Ties the windows to the installed desktop entry (its icon and its name in the task bar).
  QGuiApplication::setDesktopFileName(PICTAVO_DESKTOP_ID);
  // The program ends with its main window; the window's destruction writes the settings.
  QApplication::setQuitOnLastWindowClosed(true);
  WatchTerminationSignals([] { theApp.OnTerminationRequest(); });
  const int result = theApp.InitInstance(ProgramArguments(argc, argv)) ? QApplication::exec()
                                                                           : theApp.ExitStatusOfEndedStart();
  theApp.ExitInstance();
  return result;
}
