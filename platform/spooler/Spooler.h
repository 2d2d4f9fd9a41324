#pragma once

// The printing spooler over CUPS: the queues of the scheduler libcups is pointed at (CUPS_SERVER,
// or the system's) are the local printers; a queue's PPD is its driver.

#include "platform/spooler/SpoolerTypes.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

// An open printer. Closing it is destroying it.
class PrinterHandle {
 public:
  explicit PrinterHandle(const QString& name) : name_(name) {}
  const QString& Name() const { return name_; }

 private:
  QString name_;
};

// Local printers (level 2): the scheduler's own queues in its order, never printers found on the
// network. Fails when the scheduler does not answer.
bool EnumPrintersW(DWORD flags, std::vector<PRINTER_INFO_2W>* printers);

// Null when the name is not one of the scheduler's queues (the network is not searched for it) or
// the scheduler does not answer.
std::unique_ptr<PrinterHandle> OpenPrinterW(const QString& name);

// With mode 0: the size of the printer's device mode. Otherwise: the queue's current settings,
// merged with `in` (DM_IN_BUFFER), edited in the driver's property sheet owned by `owner`
// (DM_IN_PROMPT), written to `out` (DM_OUT_BUFFER). Answers IDOK, IDCANCEL when the user
// cancels the sheet, or a negative value on failure, among them an input device mode of another
// size or made for another printer. `out` is written only on IDOK.
int DocumentPropertiesW(QWidget* owner, PrinterHandle* printer, const QString& deviceName, DEVMODEW* out,
                        const DEVMODEW* in, DWORD mode);

// The number of entries of `capability` (DC_PAPERS, DC_PAPERNAMES, DC_PAPERSIZE, DC_BINS,
// DC_BINNAMES) for the device mode's settings (the queue's defaults when null), written to
// `output` when it is not null; -1 on failure. Names are kPaperNameChars or kBinNameChars UTF-16
// units each, without a terminator when they fill their entry; sizes are POINTs in tenths of a
// millimetre; ids are WORDs.
int DeviceCapabilitiesW(const QString& device, const QString& port, WORD capability, void* output,
                        const DEVMODEW* devMode);

// Level 2 only.
bool GetPrinterDriverW(PrinterHandle* printer, DWORD level, DRIVER_INFO_2W* info);

// The scheduler's own words for the last request of this thread that failed.
QString SpoolerErrorText();

// The default destination (lpoptions, LPDEST, PRINTER, then the scheduler's); empty when none.
QString GetDefaultPrinterW();
