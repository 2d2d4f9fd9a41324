/*
 * Forwards printer questions to CPrinterDriver and the spooler calls, behind the one
 * PrinterServices object that SystemPrinterServices hands out.
 */
#include "app/PrinterServices.h"

#include "platform/spooler/Spooler.h"
#include "printing/PrinterDriver.h"

namespace {

// CUPS and the maker's driver, through the printer driver layer.
class CupsPrinterServices : public PrinterServices {
 public:
  bool AnySupportedPrinter() override { return CPrinterDriver::AnySupportedPrinter(); }
  bool IsSupportedPrinter(const QString& name) override { return CPrinterDriver::IsSupportedPrinter(name); }
  QString DefaultPrinter() override { return GetDefaultPrinterW(); }
  QStringList LocalPrinters() override {
    std::vector<PRINTER_INFO_2W> printers;
    QStringList names;
    // A failed enumeration leaves the list empty, so callers cannot tell it from a system without
    // local printers.
    if (EnumPrintersW(PRINTER_ENUM_LOCAL, &printers)) {
      for (const PRINTER_INFO_2W& printer : printers) names << printer.pPrinterName;
    }
    return names;
  }
  void StartupFormCleanup(const QString& appTitle) override { CPrinterDriver::StartupFormCleanup(appTitle); }
};

}  // namespace

PrinterServices& SystemPrinterServices() {
  // Built on the first call and shared by later ones; callers get a reference and must not delete
  // it.
  static CupsPrinterServices services;
  return services;
}
