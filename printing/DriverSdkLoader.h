#pragma once

// Loads the maker's driver library at run time by its bare name, the way the program finds it
// beside its own libraries (RUNPATH) or through LD_LIBRARY_PATH.

#include "platform/zrpdsdk/ZarnoDeviceMode.h"

struct DriverSdkEntryPoints {
  void* module = nullptr;
  ZarnoDeviceModeInitFn initFn = nullptr;
  ZarnoDeviceModeExFn exFn = nullptr;
  ZarnoDeviceModeTermFn termFn = nullptr;
};

// All three entry points, or none (and no module) when the library or one of them is missing.
DriverSdkEntryPoints LoadDriverSdk();
void UnloadDriverSdk(DriverSdkEntryPoints* sdk);
