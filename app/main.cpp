#include "app/KestoApp.h"
#include "app/Version.h"
#include "mainwnd/DisComboFind.h"
#include "platform/process/TerminationSignals.h"

#include <QApplication>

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
  const int result = theApp.InitInstance(QApplication::arguments().mid(1)) ? QApplication::exec()
                                                                           : theApp.ExitStatusOfEndedStart();
  theApp.ExitInstance();
  return result;
}
