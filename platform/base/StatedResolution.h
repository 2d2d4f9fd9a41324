#pragma once

// Which resolution a picture file states, by the one rule both imaging engines follow: a JPEG's
// JFIF density when it gives a unit, else the resolution tags (TIFF and Exif), else 96 dots per
// inch. A density without a unit (a JFIF aspect ratio, tag unit 1 "none") states no resolution,
// and neither does a value no picture could be printed at: such statements count as missing,
// so the sizes computed from a resolution stay in range.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace stated_resolution {

inline constexpr double kUnstatedDpi = 96;

// Writers put 1 (or 1/1 with no unit) where they know nothing; below 2 dots per inch and above
// 100000 a value is a placeholder or damage, not a measure.
inline constexpr double kFewestDpi = 2;
inline constexpr double kMostDpi = 100000;

// Resolution tag units.
inline constexpr int kUnitNone = 1;
inline constexpr int kUnitInch = 2;
inline constexpr int kUnitCentimetre = 3;

inline std::optional<double> Plausible(double dpi) {
  if (!(dpi >= kFewestDpi && dpi <= kMostDpi)) return std::nullopt;  // also refuses NaN
  return dpi;
}

// Dots per inch of `value` given in a resolution tag unit; nothing for no unit or an unknown one.
inline std::optional<double> DotsPerInch(double value, int unit) {
  if (unit == kUnitInch) return Plausible(value);
  if (unit == kUnitCentimetre) return Plausible(value * 2.54);
  return std::nullopt;
}

// Horizontal and vertical dots per inch, believed only together.
inline std::optional<std::pair<double, double>> BothPlausible(std::optional<double> x, std::optional<double> y) {
  if (!x || !y) return std::nullopt;
  return std::make_pair(*x, *y);
}

// The bytes of a file's start that hold a JFIF density.
inline constexpr int kJfifHeadBytes = 18;

// The density of the JFIF segment that opens a JPEG file, from the file's first bytes; nothing
// when there is none or it gives only an aspect ratio (unit 0; 1 is inches, 2 centimetres).
inline std::optional<std::pair<double, double>> JfifDotsPerInch(std::string_view head) {
  if (head.size() < size_t(kJfifHeadBytes) || head.substr(0, 4) != std::string_view("\xFF\xD8\xFF\xE0", 4) ||
      head.substr(6, 5) != std::string_view("JFIF\0", 5))
    return std::nullopt;
  const auto byte = [&](size_t at) { return unsigned(uint8_t(head[at])); };
  const int unit = int(byte(13)) + 1;  // JFIF counts its units from 0, the tags from 1
  const double x = byte(14) << 8 | byte(15), y = byte(16) << 8 | byte(17);
  return BothPlausible(DotsPerInch(x, unit), DotsPerInch(y, unit));
}

}  // namespace stated_resolution
