/*
 * Gathers the soft proof's settings from the printer in use, giving up at the first one missing.
 */
#include "viewer/PrintProof.h"

#include "app/KestoApp.h"
#include "platform/spooler/OutputColour.h"
#include "printing/PrinterDriver.h"

std::optional<PrintProof> PrintProofFor(const CKestoApp& app) {
  const QString& printer = app.m_strPrinterName;
  if (printer.isEmpty()) return std::nullopt;
  const CPrinterDriver* driver = app.m_printConfigDlg.m_driver.get();
  // The dialog's settings count only if its driver is for this same printer; another printer's
  // would describe the wrong media.
  const DEVMODEW* devMode = driver && driver->PrinterName() == printer ? driver->DevMode() : nullptr;
  const std::optional<OutputColour> colour = QueueOutputColour(printer, devMode);
  if (!colour) return std::nullopt;
  const std::optional<IccProfile> profile = LoadOutputProfile(*colour);
  if (!profile) return std::nullopt;
  return PrintProof{*profile, colour->intent, colour->blackPointCompensation};
}
