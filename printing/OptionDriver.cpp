/*
 * Adapts a CPrinterDriver to the interface the option lists use. Item calls pass straight through,
 * while capability queries also get the driver's printer name, read again at each call so that
 * they follow a change of printer.
 */
#include "printing/OptionDriver.h"

#include "printing/PrinterDriver.h"

// The driver is held by reference, so it must outlive this adapter and must not be replaced by
// another object meanwhile.
bool PrinterOptionDriver::HasDevMode() const { return driver_.DevMode() != nullptr; }
BOOL PrinterOptionDriver::GetItem(int32_t item, void* value) { return driver_.GetItem(item, value); }
BOOL PrinterOptionDriver::SetItem(int32_t item, void* value) { return driver_.SetItem(item, value); }
BOOL PrinterOptionDriver::GetItemList(int32_t item, void* list) { return driver_.GetItemList(item, list); }
BOOL PrinterOptionDriver::GetItemCount(int32_t item, int32_t* count) { return driver_.GetItemCount(item, count); }

BOOL PrinterOptionDriver::GetItemElementSize(int32_t item, int32_t* size) {
  return driver_.GetItemElementSize(item, size);
}

BOOL PrinterOptionDriver::GetCapabilityNames(WORD capability, int charsPerEntry, QStringList* names) {
  return driver_.GetCapabilityNames(driver_.PrinterName(), capability, charsPerEntry, names);
}

BOOL PrinterOptionDriver::GetCapabilityWords(WORD capability, std::vector<WORD>* words) {
  return driver_.GetCapabilityWords(driver_.PrinterName(), capability, words);
}

BOOL PrinterOptionDriver::GetCapabilityPoints(WORD capability, std::vector<POINT>* points) {
  return driver_.GetCapabilityPoints(driver_.PrinterName(), capability, points);
}
