/*
 * Holds one printer's name, device mode and vendor SDK session, and offers typed access to the
 * printer's settings, forms and capabilities. SelectPrinter sets the name, loads the default
 * device mode and opens a session, in that order, since each step needs the one before. Settings
 * then go through RunSdk, which needs both the device mode and the session, while capabilities are
 * read through the spooler with the device mode alone. The object owns the device mode buffer and
 * the session, and closes the session before the library is unloaded. The support tests and the
 * startup cleanup work on scratch objects, so no printer in use is disturbed.
 */
#include "printing/PrinterDriver.h"

#include "platform/spooler/FormDatabase.h"
#include "platform/spooler/Spooler.h"
#include "printing/DriverSdkLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kSupportedPrinterClass = 4;
// Suffixes 00 up to and including kLastFormIndex are tried, hence the one added.
constexpr int kFormAttempts = CPrinterDriver::kLastFormIndex + 1;
constexpr int kFormsCleaned = 50;   // suffixes 00 to 49
constexpr int kFormMargin = 30;     // tenths of a millimetre on each side

// The high byte is the major version and the low byte the minor one. 0x0328 is 3.40 and passes a
// test for 3.40, 0x0327 is 3.39 and fails, and 0x0400 passes on its major version alone.
bool VersionAtLeast(WORD version, int major, int minor) {
  const int high = version >> 8;
  const int low = version & 0xFF;
  return high > major || (high == major && low >= minor);
}

// DeviceCapabilitiesW twice: the count, then the entries into a zero-filled buffer.
bool ReadCapability(const QString& printerName, const QString& port, WORD capability, int entryBytes,
                    const DEVMODEW* devMode, std::vector<char>* output) {
  const int count = DeviceCapabilitiesW(printerName, port, capability, nullptr, devMode);
  if (count <= 0) return false;
  output->assign(static_cast<size_t>(count) * entryBytes, 0);
  // The second answer must repeat the first count; a list that changed in between is refused
  // rather than read half filled.
  return DeviceCapabilitiesW(printerName, port, capability, output->data(), devMode) == count;
}

// Fixed-size entries (ids, sizes) of a capability.
template <typename Entry>
BOOL ReadCapabilityEntries(const QString& printerName, WORD capability, const DEVMODEW* devMode,
                           std::vector<Entry>* entries) {
  entries->clear();
  std::vector<char> buffer;
  if (!ReadCapability(printerName, {}, capability, sizeof(Entry), devMode, &buffer)) return FALSE;
  entries->resize(buffer.size() / sizeof(Entry));
  std::memcpy(entries->data(), buffer.data(), buffer.size());
  return TRUE;
}

// Splits a block of fixed-width name fields. With 64 characters per entry, 256 bytes hold two
// names. A name that fills its field has no terminator, so the field width ends the scan too.
QStringList NameEntries(const std::vector<char>& buffer, int charsPerEntry) {
  QStringList names;
  const auto* entries = reinterpret_cast<const char16_t*>(buffer.data());
  const size_t count = buffer.size() / (charsPerEntry * sizeof(char16_t));
  for (size_t i = 0; i < count; ++i) {
    const char16_t* entry = entries + i * charsPerEntry;
    int length = 0;
    while (length < charsPerEntry && entry[length] != 0) ++length;
    names << QString::fromUtf16(entry, length);
  }
  return names;
}

}  // namespace

CPrinterDriver::CPrinterDriver() {
  const DriverSdkEntryPoints sdk = LoadDriverSdk();
  module = sdk.module;
  initFn = sdk.initFn;
  exFn = sdk.exFn;
  termFn = sdk.termFn;
}

CPrinterDriver::~CPrinterDriver() {
  // The session ends first because termFn lives in the library that is unloaded last.
  CloseSession();
  ReplaceDevMode(nullptr);
  DriverSdkEntryPoints sdk{module, initFn, exFn, termFn};
  UnloadDriverSdk(&sdk);
}

// Takes ownership of the replacement, which must come from the malloc family or be null. Passing
// the current buffer would leave devMode pointing at freed memory.
void CPrinterDriver::ReplaceDevMode(DEVMODEW* replacement) {
  std::free(devMode);
  devMode = replacement;
}

BOOL CPrinterDriver::SetPrinterName(const QString& name) {
  if (name.isEmpty()) return FALSE;
  printerName = name;
  return TRUE;
}

BOOL CPrinterDriver::LoadDefaultDevMode() {
  // Whatever happens, the previous printer's settings are gone: they must not pass for this one's.
  ReplaceDevMode(nullptr);
  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(printerName);
  if (!printer) return FALSE;
  // Mode 0 only asks for the size in bytes. It includes the driver's private data behind the
  // public structure, so sizeof(DEVMODEW) would be too small.
  const int size = DocumentPropertiesW(nullptr, printer.get(), printerName, nullptr, nullptr, 0);
  if (size < 1) return FALSE;
  devModeSize = size;
  auto* buffer = static_cast<DEVMODEW*>(std::calloc(size, 1));
  if (!buffer) return FALSE;
  if (DocumentPropertiesW(nullptr, printer.get(), printerName, buffer, nullptr, DM_OUT_BUFFER) != IDOK) {
    std::free(buffer);
    return FALSE;
  }
  devMode = buffer;
  return TRUE;
}

BOOL CPrinterDriver::OpenSession() {
  // An open session is refused as well, so FALSE does not mean that there is no session.
  if (printerName.isEmpty() || !devMode || !initFn || session) return FALSE;
  session = initFn(0, reinterpret_cast<const char16_t*>(printerName.utf16()), 0, devMode);
  return session != nullptr;
}

// On success the session stays open for the caller; on failure it is closed, while the name and
// device mode remain.
BOOL CPrinterDriver::CheckSupported() {
  if (printerName.isEmpty() || !devMode) return FALSE;
  // The result is not used, because it is also FALSE when a session was already open; the session
  // itself is tested next.
  OpenSession();
  if (session && RunSdk(zrpd::kValidate, zrpd::kDevModeCheck, nullptr) &&
      GetPrinterClass() == kSupportedPrinterClass)
    return TRUE;
  CloseSession();
  return FALSE;
}

// A session that is already open is not replaced, so a caller changing printers closes it first,
// as CopyPrinterState does.
BOOL CPrinterDriver::SelectPrinter(const QString& name) {
  return SetPrinterName(name) && LoadDefaultDevMode() && CheckSupported();
}

void CPrinterDriver::CloseSession() {
  if (!session || !termFn) return;
  termFn(session);
  session = nullptr;
}

// The driver merges the current settings into a new buffer that the caller owns and frees or hands
// to ReplaceDevMode. The current buffer is only read.
DEVMODEW* CPrinterDriver::MergedDevMode(PrinterHandle* printer) {
  const int size = DocumentPropertiesW(nullptr, printer, printerName, nullptr, nullptr, 0);
  if (size < 1) return nullptr;
  auto* merged = static_cast<DEVMODEW*>(std::calloc(size, 1));
  if (!merged) return nullptr;
  if (DocumentPropertiesW(nullptr, printer, printerName, merged, devMode, DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK) {
    std::free(merged);
    return nullptr;
  }
  devModeSize = size;
  return merged;
}

// Null means the old settings are still in place. The returned pointer stays owned by this object
// and is valid until the next replacement.
DEVMODEW* CPrinterDriver::RefreshFromDriver() {
  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(printerName);
  if (!printer) return nullptr;
  DEVMODEW* merged = MergedDevMode(printer.get());
  if (!merged) return nullptr;
  ReplaceDevMode(merged);
  if (!session) OpenSession();
  return devMode;
}

DEVMODEW* CPrinterDriver::ShowDriverProperties(QWidget* owner) {
  std::unique_ptr<PrinterHandle> printer = OpenPrinterW(printerName);
  if (!printer) return nullptr;
  // The user edits a merged copy, so cancelling the driver's dialog only has to free it.
  DEVMODEW* edited = MergedDevMode(printer.get());
  if (!edited) return nullptr;
  const int answer = DocumentPropertiesW(owner, printer.get(), printerName, edited, edited,
                                         DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
  printer.reset();
  if (answer != IDOK) {
    std::free(edited);
    return nullptr;
  }
  ReplaceDevMode(nullptr);
  // SelectPrinter loads the printer's defaults, so the edited settings are put in afterwards and
  // replace them. The name is passed as a copy because SelectPrinter assigns its argument to
  // printerName.
  SelectPrinter(QString(printerName));
  ReplaceDevMode(edited);
  // The support check closes the session when it fails; it is then opened again, now with the
  // edited settings.
  if (!session) OpenSession();
  return devMode;
}

// The SDK answers 0 for success, which becomes TRUE here. A missing device mode, session or entry
// point gives FALSE, so the accessors below need no checks of their own.
BOOL CPrinterDriver::RunSdk(int32_t operation, int32_t item, void* value) {
  if (!devMode || !session || !exFn) return FALSE;
  return exFn(session, operation, item, devMode, value) == 0;
}

BOOL CPrinterDriver::GetItem(int32_t item, void* value) { return RunSdk(zrpd::kGetValue, item, value); }
BOOL CPrinterDriver::SetItem(int32_t item, void* value) { return RunSdk(zrpd::kSetValue, item, value); }
// The library is given no length, so the caller sizes the buffer from GetItemCount and
// GetItemElementSize.
BOOL CPrinterDriver::GetItemList(int32_t item, void* list) { return RunSdk(zrpd::kGetList, item, list); }
BOOL CPrinterDriver::GetItemCount(int32_t item, int32_t* count) { return RunSdk(zrpd::kElementCount, item, count); }
BOOL CPrinterDriver::GetItemElementSize(int32_t item, int32_t* size) {
  return RunSdk(zrpd::kElementSize, item, size);
}

BOOL CPrinterDriver::GetPaperSourceId(int32_t* id) { return GetItem(zrpd::kPaperSource, id); }
// The SDK takes a pointer, so the address of the by-value parameter is passed; it lives as long as
// the call.
BOOL CPrinterDriver::SetPaperSourceId(int32_t id) { return SetItem(zrpd::kPaperSource, &id); }
BOOL CPrinterDriver::GetList2225Value(int32_t* value) { return GetItem(zrpd::kRollWidth, value); }
BOOL CPrinterDriver::SetList2225Value(int32_t value) { return SetItem(zrpd::kRollWidth, &value); }
BOOL CPrinterDriver::GetMode2242(int32_t* mode) { return GetItem(zrpd::kPanelMode, mode); }
BOOL CPrinterDriver::SetMode2242(int32_t mode) { return SetItem(zrpd::kPanelMode, &mode); }
BOOL CPrinterDriver::GetList2219Record(zrpd::MediaRecord* record) { return GetItem(zrpd::kMediaType, record); }

BOOL CPrinterDriver::SetList2219Value(int32_t value) {
  zrpd::MediaRecord record{value, 0, 0};
  return SetItem(zrpd::kMediaType, &record);
}

// A failed read also gives 0, so the caller cannot tell it from an id of 0.
int32_t CPrinterDriver::GetList2221Id() {
  zrpd::QualityRecord record{};
  return GetItem(zrpd::kPrintQuality, &record) ? record.id : 0;
}

BOOL CPrinterDriver::SetList2221Id(int32_t id) {
  zrpd::QualityRecord record{};
  record.id = id;
  return SetItem(zrpd::kPrintQuality, &record);
}

BOOL CPrinterDriver::SetOption2243(bool on) {
  int32_t value = on ? 1 : 0;
  return SetItem(zrpd::kDriverOption, &value);
}

int32_t CPrinterDriver::GetPrinterClass() {
  int32_t value = 0;
  // A failed read gives 0, which differs from the supported class and so counts as unsupported.
  return GetItem(zrpd::kPrinterClass, &value) ? value : 0;
}

// Searches the driver's list for a record whose leading 32-bit roll width equals the value. An
// empty or unreadable list gives FALSE.
BOOL CPrinterDriver::IsBorderlessValue(int32_t value) {
  int32_t size = 0;
  int32_t count = 0;
  if (!GetItemElementSize(zrpd::kBorderlessRolls, &size) || !GetItemCount(zrpd::kBorderlessRolls, &count) ||
      count == 0 || size <= 0)
    return FALSE;
  const size_t bytes = static_cast<size_t>(count) * size;
  std::vector<char> list(bytes, 0);
  if (!GetItemList(zrpd::kBorderlessRolls, list.data())) return FALSE;
  constexpr size_t kStride = sizeof(zrpd::BorderlessRollRecord);
  for (size_t offset = 0; offset + sizeof(int32_t) <= bytes; offset += kStride) {
    int32_t rollWidth = 0;
    std::memcpy(&rollWidth, list.data() + offset, sizeof rollWidth);
    if (rollWidth == value) return TRUE;
  }
  return FALSE;
}

// Without a device mode the version is 0, which fails the version test in PassesSupportTest.
WORD CPrinterDriver::DriverVersion() const { return devMode ? devMode->dmDriverVersion : 0; }

int CPrinterDriver::PaperSize() const { return devMode ? devMode->dmPaperSize : 0; }

BOOL CPrinterDriver::SetCopies(int copies) {
  if (!devMode) return FALSE;
  devMode->dmCopies = static_cast<int16_t>(copies);
  return TRUE;
}

int32_t CPrinterDriver::DefaultListValue2221() const {
  if (!devMode) return 0;
  // The condition is the whole "or" expression. Version 4.0 or later gives 2048, and so does a
  // minor version of 50 or more under any major: 3.50 gives 2048, 3.40 gives 8.
  return VersionAtLeast(devMode->dmDriverVersion, 4, 0) || (devMode->dmDriverVersion & 0xFF) >= 50 ? 2048 : 8;
}

// The base name is joined as it is: a "%1" in it is text, not a place for the number.
QString CPrinterDriver::FormName(const QString& baseName, int index) {
  // The index is padded to two decimal digits, so "Roll" with index 7 becomes "Roll 07". AddForm
  // and CleanupForms both use this, which lets the cleanup find the forms by name.
  return baseName + QStringLiteral(" %1").arg(index, 2, 10, QLatin1Char('0'));
}

// Tries one numbered name after another until the driver accepts a form, then returns its paper
// id. The result is 0 without a session, when all names are refused, or when the new form is not
// found in the printer's paper list.
WORD CPrinterDriver::AddForm(int32_t width, int32_t height, const QString& baseName) {
  if (!session) return 0;
  for (int i = 0; i < kFormAttempts; ++i) {
    const QString name = FormName(baseName, i);
    zrpd::FormRecord record{};
    // A name that fills the field keeps no terminator; the driver refuses it.
    std::memcpy(record.name, name.utf16(), std::min<int>(name.size(), zrpd::kFormNameChars) * sizeof(char16_t));
    record.width = width;
    record.height = height;
    record.left = kFormMargin;
    record.top = kFormMargin;
    record.right = width - 2 * kFormMargin;
    record.bottom = height - 2 * kFormMargin;
    if (RunSdk(zrpd::kExecute, zrpd::kAddForm, &record)) return FindPaperIdByName(printerName, {}, name, devMode);
  }
  return 0;
}

BOOL CPrinterDriver::DeleteForm(const QString& name) {
  if (!devMode || !session) return FALSE;
  // The SDK takes a non-const pointer, so it gets a private, zero-terminated copy of the name.
  std::u16string text(reinterpret_cast<const char16_t*>(name.utf16()), name.size());
  return RunSdk(zrpd::kExecute, zrpd::kDeleteForm, text.data());
}

void CPrinterDriver::CleanupForms(const QString& baseName) {
  if (!session) return;
  // A4 is asked for before the deletions, so that the selected paper is not one of the forms to
  // go. Length comes before width, in tenths of a millimetre.
  zrpd::PaperSelection a4{DMPAPER_A4, 2970, 2100};
  SetItem(zrpd::kPaper, &a4);
  // Results are ignored, so a number without a form does not stop the ones after it.
  for (int i = 0; i < kFormsCleaned; ++i) DeleteForm(FormName(baseName, i));
}

// The printerName parameter hides the member, so another printer can be asked about, but the
// device mode passed along is still this object's.
BOOL CPrinterDriver::GetCapabilityNames(const QString& printerName, WORD capability, int charsPerEntry,
                                        QStringList* names) const {
  names->clear();
  std::vector<char> buffer;
  if (!ReadCapability(printerName, {}, capability, charsPerEntry * sizeof(char16_t), devMode, &buffer)) return FALSE;
  *names = NameEntries(buffer, charsPerEntry);
  return TRUE;
}

BOOL CPrinterDriver::GetCapabilityWords(const QString& printerName, WORD capability, std::vector<WORD>* words) const {
  return ReadCapabilityEntries(printerName, capability, devMode, words);
}

BOOL CPrinterDriver::GetCapabilityPoints(const QString& printerName, WORD capability,
                                         std::vector<POINT>* points) const {
  return ReadCapabilityEntries(printerName, capability, devMode, points);
}

// Paper names and ids are parallel lists, so the position of the matching name gives the id; the
// shorter list limits the search. Zero means not found or not readable.
WORD CPrinterDriver::FindPaperIdByName(const QString& printerName, const QString& port, const QString& formName,
                                       const DEVMODEW* devMode) {
  std::vector<char> names;
  std::vector<char> ids;
  if (!ReadCapability(printerName, port, DC_PAPERNAMES, kPaperNameChars * sizeof(char16_t), devMode, &names) ||
      !ReadCapability(printerName, port, DC_PAPERS, sizeof(WORD), devMode, &ids))
    return 0;
  const QStringList paperNames = NameEntries(names, kPaperNameChars);
  const auto* paperIds = reinterpret_cast<const WORD*>(ids.data());
  const size_t count = std::min<size_t>(paperNames.size(), ids.size() / sizeof(WORD));
  for (size_t i = 0; i < count; ++i)
    if (QString::localeAwareCompare(paperNames[i].left(kPaperNameChars - 1), formName) == 0) return paperIds[i];
  return 0;
}

BOOL CPrinterDriver::GetPrinterDriverName(const QString& printerName, QString* driverName) {
  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(printerName);
  DRIVER_INFO_2W info;
  if (!printer || !GetPrinterDriverW(printer.get(), 2, &info) || info.pName.isEmpty()) return FALSE;
  *driverName = info.pName;
  return TRUE;
}

void CPrinterDriver::CopyPrinterState(CPrinterDriver* destination, const CPrinterDriver* source) {
  if (!destination || !source) return;
  // For another printer the old session must be closed first, or SelectPrinter would keep it.
  // Selecting also gives the destination a device mode buffer of its own.
  if (destination->printerName != source->printerName) {
    destination->CloseSession();
    destination->SelectPrinter(source->printerName);
  }
  // The bytes are copied in place, so the sizes must be equal. If they differ, the destination
  // keeps the settings it has.
  if (destination->devMode && source->devMode && destination->devModeSize == source->devModeSize)
    std::memcpy(destination->devMode, source->devMode, source->devModeSize);
}

BOOL CPrinterDriver::PassesSupportTest(const QString& name) {
  const BOOL supported = SelectPrinter(name) && GetPrinterClass() == kSupportedPrinterClass &&
                         VersionAtLeast(DriverVersion(), 3, 40);
  // Closed for either result, so that the next name tested gets a session of its own. The name and
  // device mode of the tested printer stay in the object.
  CloseSession();
  return supported;
}

BOOL CPrinterDriver::IsSupportedPrinter(const QString& name) {
  CPrinterDriver scratch;
  return scratch.PassesSupportTest(name);
}

BOOL CPrinterDriver::AnySupportedPrinter() {
  std::vector<PRINTER_INFO_2W> printers;
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, &printers)) return FALSE;
  // One scratch object serves all printers, so the SDK is loaded once for the whole search.
  CPrinterDriver scratch;
  for (const PRINTER_INFO_2W& printer : printers)
    if (scratch.PassesSupportTest(printer.pPrinterName)) return TRUE;
  return FALSE;
}

// Every printer of the maker is cleaned, not only the first: each one keeps the forms of its own
// borderless jobs. The forms of queues that are gone would never be cleaned again: they go too.
void CPrinterDriver::StartupFormCleanup(const QString& baseName) {
  std::vector<PRINTER_INFO_2W> printers;
  // Leaving here matters: with an empty queue list the last step would forget the forms of queues
  // that still exist.
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, &printers)) return;
  QStringList queues;
  CPrinterDriver scratch;
  for (const PRINTER_INFO_2W& printer : printers) {
    // Noted before the support test, so that unsupported printers also count as existing queues.
    queues << printer.pPrinterName;
    // PassesSupportTest closes its session, so the printer is selected again to give CleanupForms
    // an open one.
    if (scratch.PassesSupportTest(printer.pPrinterName) && scratch.SelectPrinter(printer.pPrinterName))
      scratch.CleanupForms(baseName);
    scratch.CloseSession();
  }
  FormDatabase::ForgetQueuesOtherThan(queues);
}
