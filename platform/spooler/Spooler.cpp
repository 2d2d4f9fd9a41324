/*
 * Answers printer calls in the shape of the Windows spooler's, asking libcups about queues and a
 * PpdDriver about their settings. EnumPrintersW and GetDefaultPrinterW supply queue names, and
 * OpenPrinterW turns a name the scheduler confirms into a handle that holds nothing but that name.
 * The calls about settings, capabilities and the driver therefore open the PPD anew each time, and
 * fail when it cannot be opened, even on a valid handle. SpoolerErrorText reads the last error
 * libcups kept, so it has to be called before another request replaces it.
 */
#include "platform/spooler/Spooler.h"

#include "platform/spooler/PpdDriver.h"
#include "platform/spooler/PropertySheet.h"

#include <cups/cups.h>

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

QString DestOption(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return QString::fromUtf8(value ? value : "");
}

// Writes names into entries of `chars` UTF-16 units; a name that fills its entry has no terminator.
void WriteNameEntries(const QStringList& names, int chars, void* output) {
  auto* entries = static_cast<char16_t*>(output);
  // Zeroing the whole block first ends the shorter names. Three names of 24 units take 3 * 24 * 2
  // = 144 bytes, which the caller must have provided.
  std::memset(entries, 0, static_cast<size_t>(names.size()) * chars * sizeof(char16_t));
  for (int i = 0; i < names.size(); ++i) {
    const QString name = names[i].left(chars);
    std::memcpy(entries + static_cast<size_t>(i) * chars, name.utf16(), name.size() * sizeof(char16_t));
  }
}

template <typename Entry, typename Value>
int WriteEntries(const std::vector<Entry>& entries, void* output, Value (*valueOf)(const Entry&)) {
  // A null output asks for the count alone. No capacity is passed in, so the buffer must be sized
  // from a count taken with the same device mode.
  if (output) {
    auto* values = static_cast<Value*>(output);
    for (size_t i = 0; i < entries.size(); ++i) values[i] = valueOf(entries[i]);
  }
  return static_cast<int>(entries.size());
}

template <typename Entry>
int WriteNames(const std::vector<Entry>& entries, int chars, void* output) {
  QStringList names;
  for (const Entry& entry : entries) names << entry.name;
  if (output) WriteNameEntries(names, chars, output);
  return static_cast<int>(names.size());
}

// Adds a queue of the scheduler to the list; other instances of one queue are not printers.
int AddPrinter(void* printers, unsigned flags, cups_dest_t* dest) {
  if (!(flags & CUPS_DEST_FLAGS_REMOVED) && !dest->instance)
    static_cast<std::vector<PRINTER_INFO_2W>*>(printers)->push_back(
        {QString::fromUtf8(dest->name), DestOption(*dest, "printer-make-and-model"), DestOption(*dest, "device-uri"),
         DestOption(*dest, "printer-location"), DestOption(*dest, "printer-info"),
         dest->is_default ? PRINTER_ATTRIBUTE_DEFAULT : 0u});
  // Returning 0 would end cupsEnumDests early, so destinations that were skipped answer 1 too.
  return 1;
}

// Asks the scheduler about one of its own queues, by name; no search for a printer of that name
// on the network.
bool IsSchedulerQueue(const QString& name) {
  char uri[HTTP_MAX_URI];
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                       name.toUtf8().constData()) < HTTP_URI_STATUS_OK)
    return false;
  // The localhost in the URI only serves to name the queue; the request goes over the default
  // connection, to the server libcups is set to.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  // cupsDoRequest frees the request itself, so only the reply, which may be null, is left to
  // delete.
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// WriteEntries deduces its entry type from the return types of these functions, so changing one
// changes the layout of the caller's buffer.
WORD PaperId(const Paper& paper) { return paper.id; }
POINT PaperSize(const Paper& paper) { return {paper.width, paper.length}; }
WORD SourceId(const PaperSource& source) { return source.id; }

}  // namespace

bool EnumPrintersW(DWORD flags, std::vector<PRINTER_INFO_2W>* printers) {
  printers->clear();
  if (!(flags & PRINTER_ENUM_LOCAL)) return true;
  // The scheduler's own queues only: printers it could discover on the network are masked out,
  // and no time is given to look for any.
  cupsEnumDests(CUPS_DEST_FLAGS_NONE, 0, nullptr, 0, CUPS_PRINTER_DISCOVERED, AddPrinter, printers);
  // An empty list is a success only when the last status is one too; this tells a scheduler
  // without queues from one that did not answer.
  return !printers->empty() || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::unique_ptr<PrinterHandle> OpenPrinterW(const QString& name) {
  if (!IsValidQueueName(name) || !IsSchedulerQueue(name)) return nullptr;
  return std::make_unique<PrinterHandle>(name);
}

QString SpoolerErrorText() { return QString::fromUtf8(cupsLastErrorString()); }

int DocumentPropertiesW(QWidget* owner, PrinterHandle* printer, const QString& /*deviceName*/, DEVMODEW* out,
                        const DEVMODEW* in, DWORD mode) {
  if (mode == 0) return kDevModeSize;
  if (!printer) return -1;
  if ((mode & DM_IN_BUFFER) && in && !IsDevModeOf(in, printer->Name())) return -1;
  // Checked before the sheet opens, so that the user does not edit settings that have nowhere to
  // go.
  if ((mode & DM_OUT_BUFFER) && !out) return -1;
  std::unique_ptr<PpdDriver> driver = PpdDriver::Open(printer->Name());
  if (!driver) return -1;
  auto storage = std::make_unique<char[]>(kDevModeSize);
  auto* work = reinterpret_cast<DEVMODEW*>(storage.get());
  driver->FillDefaults(work);
  if ((mode & DM_IN_BUFFER) && in) driver->Merge(work, in);
  if ((mode & DM_IN_PROMPT) && !ShowPropertySheet(owner, *driver, work)) return IDCANCEL;
  // `in` was read long before this copy, so both pointers may name the same buffer. Mode 14 (2 + 4
  // + 8) merges, prompts and then writes.
  if (mode & DM_OUT_BUFFER) std::memcpy(out, work, kDevModeSize);
  return IDOK;
}

int DeviceCapabilitiesW(const QString& device, const QString& /*port*/, WORD capability, void* output,
                        const DEVMODEW* devMode) {
  if (devMode && !IsDevModeOf(devMode, device)) return -1;
  std::unique_ptr<PpdDriver> driver = PpdDriver::Open(device);
  if (!driver) return -1;
  switch (capability) {
    // The three paper capabilities walk the same list, so entry i of each describes the same paper
    // as long as the device mode is the same.
    case DC_PAPERS: return WriteEntries(driver->Papers(devMode), output, PaperId);
    case DC_PAPERSIZE: return WriteEntries(driver->Papers(devMode), output, PaperSize);
    case DC_PAPERNAMES: return WriteNames(driver->Papers(devMode), kPaperNameChars, output);
    case DC_BINS: return WriteEntries(driver->Sources(), output, SourceId);
    case DC_BINNAMES: return WriteNames(driver->Sources(), kBinNameChars, output);
    default: return -1;
  }
}

bool GetPrinterDriverW(PrinterHandle* printer, DWORD level, DRIVER_INFO_2W* info) {
  if (!printer || level != 2) return false;
  std::unique_ptr<PpdDriver> driver = PpdDriver::Open(printer->Name());
  if (!driver) return false;
  *info = {driver->DriverVersion(), driver->DriverName(), QStringLiteral("Linux"),
           "/printers/" + printer->Name() + ".ppd"};
  return !info->pName.isEmpty();
}

QString GetDefaultPrinterW() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  // Copied before cupsFreeDests releases the destination and its strings.
  const QString name = QString::fromUtf8(dest->name);
  cupsFreeDests(1, dest);
  return name;
}
