#pragma once

// Return codes, constants and records of the second imaging engine. Every call answers
// SUCCESS (1) or a negative error code.

#include <cstdint>

using L_INT = int32_t;
using L_UINT = uint32_t;

inline constexpr L_INT SUCCESS = 1;
inline constexpr L_INT ERROR_NO_MEMORY = -1;
inline constexpr L_INT ERROR_FILE_OPEN = -10;
inline constexpr L_INT ERROR_FILE_FORMAT = -9;
inline constexpr L_INT ERROR_INV_PARAMETER = -13;
inline constexpr L_INT ERROR_NO_BITMAP = -14;
inline constexpr L_INT ERROR_FILE_WRITE = -4;

// Colour orders.
inline constexpr L_INT ORDER_RGB = 0;
inline constexpr L_INT ORDER_BGR = 1;
inline constexpr L_INT ORDER_GRAY = 2;
inline constexpr L_INT ORDER_BGRORGRAY = 4;

// File formats for saving.
inline constexpr L_INT FILE_TIF = 3;
inline constexpr L_INT FILE_JPEG = 10;

// LoadLibraries masks: file, kernel and class libraries.
inline constexpr L_UINT LT_ALL_LEADLIB = 0x0400000F;

inline constexpr L_UINT SRCCOPY = 0x00CC0020;
// Save flags: fail rather than replace an existing file.
inline constexpr L_UINT SAVE_NO_REPLACE = 0x0100;
// Rotate flags: grow the bitmap so the whole turned picture fits.
inline constexpr L_UINT ROTATE_RESIZE = 0x0001;

// What GetInfo reports about a file.
struct FILEINFO {
  L_UINT uStructSize = sizeof(FILEINFO);
  L_INT Width = 0;
  L_INT Height = 0;
  L_INT BitsPerPixel = 0;
  L_INT Order = 0;
  L_INT TotalPages = 0;
  L_INT XResolution = 0;
  L_INT YResolution = 0;
};

// The device-context rectangle a bitmap is painted into.
struct LRect {
  L_INT left = 0, top = 0, right = 0, bottom = 0;
};

class LBase {
 public:
  // Starts the engine; every LoadLibraries is matched by one UnloadLibraries.
  static L_INT LoadLibraries(L_UINT mask, L_UINT flags);
  static L_INT UnloadLibraries(L_UINT mask, L_UINT flags);
};
