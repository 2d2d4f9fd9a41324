/*
 * Opens a session only when the queue's PPD carries the maker's name and a printer class, then
 * runs items on the driver it owns, rechecking the device mode because callers pass it on every
 * call.
 */
#include "platform/zrpdsdk/Session.h"

namespace zrpd {

std::unique_ptr<Session> Session::Open(const QString& queue, const DEVMODEW* devMode) {
  if (!IsDevModeOf(devMode, queue)) return nullptr;
  std::unique_ptr<PpdDriver> driver = PpdDriver::Open(queue);
  if (!driver || driver->PpdFile().Attribute("Manufacturer") != "Zarno" ||
      driver->PpdFile().Attribute("ZarnoPrinterClass").isEmpty())
    return nullptr;
  return std::unique_ptr<Session>(new Session(std::move(driver)));
}

int32_t Session::Run(int32_t operation, int32_t item, DEVMODEW* devMode, void* value) {
  if (!IsDevModeOf(devMode, driver_->Queue())) return kWrongDevMode;
  return RunItem(*driver_, operation, item, devMode, value);
}

}  // namespace zrpd
