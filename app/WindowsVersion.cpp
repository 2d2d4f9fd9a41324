/*
 * Reduces a system version to a class and a version code. The overloads without arguments use the
 * fixed values of QueryOsVersion, so 6.1 gives class 4 and code 5.
 */
#include "app/WindowsVersion.h"

OsVersionInfo QueryOsVersion() { return {true, kPlatformWin32Nt, 6, 1}; }

int GetWindowsClass(const OsVersionInfo& v) {
  if (!v.queried || v.platformId != kPlatformWin32Nt || v.major < 5) return 1;
  if (v.major == 5) return v.minor <= 2 ? 2 : 1;
  if (v.major == 6) {
    if (v.minor == 0) return 3;
    if (v.minor == 1) return 4;
    return 1;
  }
  return 4;
}

int GetWindowsClass() { return GetWindowsClass(QueryOsVersion()); }

// Versions 5.0 to 5.2 give 1 to 3; an unlisted minor such as 5.3 gives 0.
int GetWindowsVersionCode(const OsVersionInfo& v) {
  if (!v.queried || v.platformId != kPlatformWin32Nt || v.major < 5) return 0;
  if (v.major >= 7) return 5;
  if (v.major == 5 && v.minor <= 2) return static_cast<int>(v.minor) + 1;
  if (v.major == 6 && v.minor <= 1) return static_cast<int>(v.minor) + 4;
  return 0;
}

int GetWindowsVersionCode() { return GetWindowsVersionCode(QueryOsVersion()); }
