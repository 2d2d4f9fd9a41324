#pragma once

#include <QString>

class CKestoDoc;
class ImageAccess;

// What the print job asks of the program it prints for, so that printing needs no main window
// or application object of its own.
class PrintJobHost {
 public:
  virtual ~PrintJobHost() = default;
  // The document whose selected images print; null while no main window shows it.
  virtual CKestoDoc* PrintDocument() = 0;
  // The facade that measures and draws the images.
  virtual ImageAccess& PrintImages() = 0;
  // A job whose last image printed makes its printer the program's printer.
  virtual void SetPrinterInUse(const QString& printerName) = 0;
};
