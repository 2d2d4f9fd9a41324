#pragma once

// One printer, its device mode and one session of the maker's driver library. Every printer
// setting the program changes goes through here.

#include "platform/spooler/SpoolerTypes.h"
#include "platform/zrpdsdk/ZarnoDeviceMode.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class PrinterHandle;
class QWidget;

class CPrinterDriver {
 public:
  // Never fails: without the driver library every library-backed operation reports failure.
  CPrinterDriver();
  virtual ~CPrinterDriver();
  CPrinterDriver(const CPrinterDriver&) = delete;
  CPrinterDriver& operator=(const CPrinterDriver&) = delete;

  // Printer selection.
  BOOL SetPrinterName(const QString& name);
  BOOL LoadDefaultDevMode();
  BOOL OpenSession();
  BOOL CheckSupported();
  BOOL SelectPrinter(const QString& name);
  void CloseSession();
  // Both answer the new device mode (owned by this object), null when nothing changed.
  DEVMODEW* RefreshFromDriver();
  DEVMODEW* ShowDriverProperties(QWidget* owner);

  // Operations 2, 3, 4, 1 and 0 of the driver library on one item.
  BOOL GetItem(int32_t item, void* value);
  BOOL SetItem(int32_t item, void* value);
  BOOL GetItemList(int32_t item, void* list);
  BOOL GetItemCount(int32_t item, int32_t* count);
  BOOL GetItemElementSize(int32_t item, int32_t* size);

  // Typed access to the items the dialog and the print job use.
  BOOL GetPaperSourceId(int32_t* id);
  BOOL SetPaperSourceId(int32_t id);
  BOOL GetList2225Value(int32_t* value);
  BOOL SetList2225Value(int32_t value);
  BOOL GetMode2242(int32_t* mode);
  BOOL SetMode2242(int32_t mode);
  BOOL GetList2219Record(zrpd::MediaRecord* record);
  BOOL SetList2219Value(int32_t value);
  int32_t GetList2221Id();  // 0 on failure
  BOOL SetList2221Id(int32_t id);
  BOOL SetOption2243(bool on);
  int32_t GetPrinterClass();  // 0 on failure

  BOOL IsBorderlessValue(int32_t value);
  WORD DriverVersion() const;
  int PaperSize() const;
  BOOL SetCopies(int copies);
  int32_t DefaultListValue2221() const;

  // Forms (user-defined paper sizes, tenths of a millimetre).
  // Tries the names of `baseName` with the suffixes 00 to kLastFormIndex in turn.
  WORD AddForm(int32_t width, int32_t height, const QString& baseName);
  static constexpr int kLastFormIndex = 50;
  static QString FormName(const QString& baseName, int index);
  BOOL DeleteForm(const QString& name);
  void CleanupForms(const QString& baseName);

  // Device capabilities for the current device mode.
  BOOL GetCapabilityNames(const QString& printerName, WORD capability, int charsPerEntry, QStringList* names) const;
  BOOL GetCapabilityWords(const QString& printerName, WORD capability, std::vector<WORD>* words) const;
  BOOL GetCapabilityPoints(const QString& printerName, WORD capability, std::vector<POINT>* points) const;
  static WORD FindPaperIdByName(const QString& printerName, const QString& port, const QString& formName,
                                const DEVMODEW* devMode);

  // Spooler queries.
  static BOOL GetPrinterDriverName(const QString& printerName, QString* driverName);
  static void CopyPrinterState(CPrinterDriver* destination, const CPrinterDriver* source);

  // Recognising the maker's printers.
  static BOOL IsSupportedPrinter(const QString& name);
  static BOOL AnySupportedPrinter();
  // Removes the forms named after `baseName` from every supported local printer, and the forms
  // of queues that no longer exist.
  static void StartupFormCleanup(const QString& baseName);

  const QString& PrinterName() const { return printerName; }
  DEVMODEW* DevMode() const { return devMode; }
  int32_t DevModeSize() const { return devModeSize; }
  bool HasSession() const { return session != nullptr; }

 private:
  BOOL RunSdk(int32_t operation, int32_t item, void* value);
  // The test of IsSupportedPrinter on an object that may already hold another printer.
  BOOL PassesSupportTest(const QString& name);
  // A zero-filled device-mode buffer holding the driver's merge of the current device mode.
  DEVMODEW* MergedDevMode(PrinterHandle* printer);
  void ReplaceDevMode(DEVMODEW* replacement);

  void* module = nullptr;
  void* session = nullptr;
  ZarnoDeviceModeInitFn initFn = nullptr;
  ZarnoDeviceModeExFn exFn = nullptr;
  ZarnoDeviceModeTermFn termFn = nullptr;
  QString printerName;
  DEVMODEW* devMode = nullptr;
  int32_t devModeSize = 0;
};
