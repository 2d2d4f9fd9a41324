#pragma once

// The device mode most printing tests start from: a queue's default settings, in a buffer of
// the spooler's device-mode size.

#include "platform/spooler/DriverExtra.h"
#include "platform/spooler/Spooler.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vprinter {

inline DEVMODEW* AsDevMode(std::vector<char>& buffer) { return reinterpret_cast<DEVMODEW*>(buffer.data()); }

inline std::vector<char> DefaultDevMode(const QString& queue) {
  std::vector<char> buffer(kDevModeSize, 0);
  const std::unique_ptr<PrinterHandle> printer = OpenPrinterW(queue);
  EXPECT_NE(printer, nullptr) << queue.toStdString();
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer.get(), queue, AsDevMode(buffer), nullptr, DM_OUT_BUFFER), IDOK)
      << queue.toStdString();
  return buffer;
}

}  // namespace vprinter
