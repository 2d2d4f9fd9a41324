#pragma once

// The version classes the program was written against. The system query of this platform
// reports a supported version; the mappings themselves are kept for the rules that depend on
// them (the profile layout of class 2, the progress inset of version code 2).

inline constexpr int kPlatformWin32Nt = 2;

struct OsVersionInfo {
  bool queried = false;  // the query succeeded
  int platformId = 0;
  unsigned major = 0;
  unsigned minor = 0;
};

// What this system reports: a supported NT 6.1.
OsVersionInfo QueryOsVersion();

// 1 not supported, 2 the 2000/XP family, 3 NT 6.0, 4 NT 6.1 and NT 7 or later.
int GetWindowsClass(const OsVersionInfo& version);
int GetWindowsClass();

// 0 unknown, 1 … 5 for NT 5.0, 5.1, 5.2, 6.0, 6.1 (and NT 7 or later).
int GetWindowsVersionCode(const OsVersionInfo& version);
int GetWindowsVersionCode();
