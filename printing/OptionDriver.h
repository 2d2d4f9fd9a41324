#pragma once

// What the print option lists ask of a printer: the driver library's list items and the
// spooler's capability lists for the current device mode. The dialog answers from its
// CPrinterDriver; tests answer with drivers that misbehave.

#include "platform/base/WinTypes.h"
#include "platform/spooler/SpoolerTypes.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class CPrinterDriver;

class OptionDriver {
 public:
  virtual ~OptionDriver() = default;
  virtual bool HasDevMode() const = 0;
  virtual BOOL GetItem(int32_t item, void* value) = 0;
  virtual BOOL SetItem(int32_t item, void* value) = 0;
  virtual BOOL GetItemList(int32_t item, void* list) = 0;
  virtual BOOL GetItemCount(int32_t item, int32_t* count) = 0;
  virtual BOOL GetItemElementSize(int32_t item, int32_t* size) = 0;
  virtual BOOL GetCapabilityNames(WORD capability, int charsPerEntry, QStringList* names) = 0;
  virtual BOOL GetCapabilityWords(WORD capability, std::vector<WORD>* words) = 0;
  virtual BOOL GetCapabilityPoints(WORD capability, std::vector<POINT>* points) = 0;
};

// The option driver of one CPrinterDriver (not owned), asking the spooler about its printer.
class PrinterOptionDriver : public OptionDriver {
 public:
  explicit PrinterOptionDriver(CPrinterDriver& driver) : driver_(driver) {}
  bool HasDevMode() const override;
  BOOL GetItem(int32_t item, void* value) override;
  BOOL SetItem(int32_t item, void* value) override;
  BOOL GetItemList(int32_t item, void* list) override;
  BOOL GetItemCount(int32_t item, int32_t* count) override;
  BOOL GetItemElementSize(int32_t item, int32_t* size) override;
  BOOL GetCapabilityNames(WORD capability, int charsPerEntry, QStringList* names) override;
  BOOL GetCapabilityWords(WORD capability, std::vector<WORD>* words) override;
  BOOL GetCapabilityPoints(WORD capability, std::vector<POINT>* points) override;

 private:
  CPrinterDriver& driver_;
};
