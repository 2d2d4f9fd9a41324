#pragma once

// Status codes, start-up and the small records of the built-in imaging engine.

#include <QByteArray>

#include <cstdint>

enum GpStatus : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  Win32Error = 7,
  FileNotFound = 10,
  UnknownImageFormat = 13,
  PropertyNotFound = 19,
};

// Interpolation modes of a graphics object.
enum InterpolationMode : int { InterpolationModeNearestNeighbor = 5, InterpolationModeHighQualityBicubic = 7 };
enum GpUnit : int { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
// Rotate-flip types: clockwise quarter turns (0 to 3), and the same turns followed by a flip
// left to right (4 to 7).
enum RotateFlipType : int {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
};

// Property item types (the TIFF field types).
enum PropertyTagType : uint16_t {
  PropertyTagTypeByte = 1,
  PropertyTagTypeASCII = 2,
  PropertyTagTypeShort = 3,
  PropertyTagTypeLong = 4,
  PropertyTagTypeRational = 5,
  PropertyTagTypeUndefined = 7,
  PropertyTagTypeSLONG = 9,
  PropertyTagTypeSRational = 10,
};

// One metadata item of a picture: its tag, its type and its value bytes in little-endian order.
struct PropertyItem {
  uint32_t id = 0;
  uint16_t type = 0;
  QByteArray value;
  uint32_t Length() const { return uint32_t(value.size()); }
};

struct GdiplusStartupInput {
  uint32_t GdiplusVersion = 1;
};

// Starts the engine for one user (every decoder starts it once); the token ends that use.
GpStatus GdiplusStartup(uintptr_t* token, const GdiplusStartupInput& input);
void GdiplusShutdown(uintptr_t token);
