#pragma once

#include <QString>
#include <QStringList>

// What start-up asks of the printing system: whether a printer of the maker is installed,
// which one to use, and the clean-up of the paper forms the program left in a driver.
class PrinterServices {
 public:
  virtual ~PrinterServices() = default;
  virtual bool AnySupportedPrinter() = 0;
  virtual bool IsSupportedPrinter(const QString& name) = 0;
  // The system's default printer; "" when there is none.
  virtual QString DefaultPrinter() = 0;
  // The local printers in the spooler's order.
  virtual QStringList LocalPrinters() = 0;
  // Removes the forms named after `appTitle` that earlier runs left in the driver of the first
  // supported printer.
  virtual void StartupFormCleanup(const QString& appTitle) = 0;
};

// The printing system of this machine (CUPS and the maker's driver).
PrinterServices& SystemPrinterServices();
