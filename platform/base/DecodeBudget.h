#pragma once

// What decoding one picture may cost one operation (a draw, a thumbnail, a print, a save).
// A picture past either budget is refused before its pixels are decoded, so a decompression
// bomb (a small file that claims a huge picture) answers at once, while a 100-megapixel
// photograph still prints. Measuring, page counts and shooting information read headers only
// and have no pixel budget; the segment budget below holds for them too.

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

// Large-format masters go past the pixel budget: a 44-inch print at 300 dpi is 250 megapixels
// and more. A reader that holds no more than the 8-bit picture (GpBitmap's TIFF masters) may
// take up to kMasterPixelBudget pixels, within the memory budget, when the file is in proportion
// with them: at least one byte for every kMaxPixelsPerFileByte pixels. Photographs and scans
// compress a few times, even flat artwork some tens of times; a file that claims hundreds of
// pixels for each of its bytes is a bomb, whatever its size.
inline constexpr int64_t kMasterPixelBudget = int64_t(1) << 28;  // about 268 million
inline constexpr int64_t kMaxPixelsPerFileByte = 64;

inline bool FitsMasterDecodeBudget(int64_t width, int64_t height, int64_t bytesPerPixel, int64_t fileBytes) {
  if (FitsDecodeBudget(width, height, bytesPerPixel)) return true;
  if (width <= 0 || height <= 0 || fileBytes <= 0) return false;
  const int64_t pixels = width * height;
  return pixels <= kMasterPixelBudget && pixels * bytesPerPixel <= kMemoryBudgetBytes &&
         pixels / kMaxPixelsPerFileByte <= fileBytes;
}

// Marker segments a JPEG may hold before its end (EOI), restart markers aside. The JPEG readers
// keep APP and COM segments in a list they walk to the end for every segment added, so their
// time grows with the square of the count: 65,000 APP1 segments (a megabyte) cost each engine
// about three seconds per opening. Real files stay far below: an ICC profile spans at most 255
// APP2 chunks, extended XMP a few dozen APP1 chunks, the tables, frame and scan headers of a
// progressive picture a few dozen more. A file past the budget is refused at once (its headers
// when it is opened, every segment when its pixels are decoded); at the budget the walk costs a
// millisecond or less.
inline constexpr int kJpegSegmentBudget = 1024;
