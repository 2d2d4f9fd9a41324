// The library's three entry points. Nothing may escape them: a failure is an answer.

#include "platform/zrpdsdk/Session.h"
#include "platform/zrpdsdk/ZarnoDeviceMode.h"

#include <QString>

#define ZRPD_EXPORT extern "C" __attribute__((visibility("default")))

// The caller owns the returned session and must hand it to ZarnoDeviceModeTerm once.
ZRPD_EXPORT void* ZarnoDeviceModeInitW(int32_t /*reserved*/, const char16_t* printerName, int32_t /*reserved2*/,
                                       DEVMODEW* devMode) {
  if (!printerName) return nullptr;
  try {
    return zrpd::Session::Open(QString::fromUtf16(printerName), devMode).release();
  } catch (...) {
    return nullptr;
  }
}

// A null session answers kUnsupported; an exception from a handler becomes kRefused, since it must
// not cross the C boundary.
ZRPD_EXPORT int32_t ZarnoDeviceModeExW(void* session, int32_t operation, int32_t item, DEVMODEW* devMode,
                                       void* value) {
  if (!session) return zrpd::kUnsupported;
  try {
    return static_cast<zrpd::Session*>(session)->Run(operation, item, devMode, value);
  } catch (...) {
    return zrpd::kRefused;
  }
}

// Deleting null does nothing, so the result of a failed init may be passed.
ZRPD_EXPORT void ZarnoDeviceModeTerm(void* session) { delete static_cast<zrpd::Session*>(session); }
