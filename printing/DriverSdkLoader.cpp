/*
 * Opens the driver library and resolves its entry points into one struct. UnloadDriverSdk closes
 * the handle and clears the struct, so a second call on it does nothing.
 */
#include "printing/DriverSdkLoader.h"

#include <dlfcn.h>

DriverSdkEntryPoints LoadDriverSdk() {
  DriverSdkEntryPoints sdk;
  // RTLD_NOW makes unresolved symbols fail here instead of at the first driver call.
  sdk.module = dlopen(kZarnoSdkLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!sdk.module) return sdk;
  sdk.initFn = reinterpret_cast<ZarnoDeviceModeInitFn>(dlsym(sdk.module, "ZarnoDeviceModeInitW"));
  sdk.exFn = reinterpret_cast<ZarnoDeviceModeExFn>(dlsym(sdk.module, "ZarnoDeviceModeExW"));
  sdk.termFn = reinterpret_cast<ZarnoDeviceModeTermFn>(dlsym(sdk.module, "ZarnoDeviceModeTerm"));
  if (!sdk.initFn || !sdk.exFn || !sdk.termFn) UnloadDriverSdk(&sdk);
  return sdk;
}

void UnloadDriverSdk(DriverSdkEntryPoints* sdk) {
  if (sdk->module) dlclose(sdk->module);
  *sdk = {};
}
