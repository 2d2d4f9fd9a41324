// Says whether a printer of the maker is installed: exit status 0 when one is, 1 when none is.
// `make run` asks it before it decides to start the virtual printer.
#include "printing/PrinterDriver.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return CPrinterDriver::AnySupportedPrinter() ? 0 : 1;
}
