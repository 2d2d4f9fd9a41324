#pragma once

// One session of the driver library: a printer of the maker's, read through its queue's PPD.
// Every call is given the caller's device mode, which must be that printer's.

#include "platform/spooler/PpdDriver.h"

#include <cstdint>
#include <memory>

namespace zrpd {

// Answers of ZarnoDeviceModeExW besides 0.
enum Result : int32_t {
  kOk = 0,
  kUnsupported = 1,    // no such item, or not this operation on it
  kWrongDevMode = 2,   // no device mode, or one of another size or printer
  kRefused = 3,        // a value the printer cannot take with the current settings
  kNotAvailable = 4,   // the printer has no such setting
  kStateFileFailed = 5,
};

class Session {
 public:
  // Null unless the queue's PPD is one of the maker's and `devMode` is the queue's.
  static std::unique_ptr<Session> Open(const QString& queue, const DEVMODEW* devMode);

  int32_t Run(int32_t operation, int32_t item, DEVMODEW* devMode, void* value);

 private:
  explicit Session(std::unique_ptr<PpdDriver> driver) : driver_(std::move(driver)) {}
  std::unique_ptr<PpdDriver> driver_;
};

// The item handlers (Items.cpp).
int32_t RunItem(PpdDriver& driver, int32_t operation, int32_t item, DEVMODEW* devMode, void* value);

}  // namespace zrpd
