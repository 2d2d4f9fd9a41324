#pragma once

// What decoding one picture may cost one operation (a draw, a thumbnail, a print, a save).
// A picture past either budget is refused before its pixels are decoded, so a decompression
// bomb (a small file that claims a huge picture) answers at once, while a 100-megapixel
// photograph still prints. Measuring, page counts and shooting information read headers only
// and have no budget.

#include <cstdint>

// Pixels the decoder has to work through: the picture, or the reduced level read from it.
inline constexpr int64_t kPixelBudget = int64_t(1) << 27;  // about 134 million
// Memory the decoded pixels take in the forms the engine holds at once.
inline constexpr int64_t kMemoryBudgetBytes = int64_t(1) << 30;

inline bool FitsDecodeBudget(int64_t width, int64_t height, int64_t bytesPerPixel) {
  if (width <= 0 || height <= 0) return false;
  const int64_t pixels = width * height;  // both below 2^31: no overflow
  return pixels <= kPixelBudget && pixels * bytesPerPixel <= kMemoryBudgetBytes;
}
