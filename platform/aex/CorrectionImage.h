#pragma once

// The picture record of the automatic correction engine and the geometry of its layouts.
// Records are allocated by the caller; rows run top-down, start on 16-byte boundaries and are
// `stride` bytes apart.

#include <cstddef>
#include <cstdint>

struct CorrectionImage {
  uint8_t* data = nullptr;  // first row, aligned to 16 bytes
  void* block = nullptr;    // the allocation holding the rows
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  uint16_t layout = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(CorrectionImage) == 32);

// Layouts: 0 is 8-bit B, G, R (3 bytes a pixel); 2 is 16-bit little-endian B, G, R (6 bytes).
inline constexpr uint16_t kLayoutBgr8 = 0;
inline constexpr uint16_t kLayoutBgr16 = 2;

// Codes 0 to 3 and 8 to 11 are known; the others are refused.
bool IsAcceptedLayout(uint16_t layout);
// The row granule: 12, 16, 24 or 32 bytes; 0 for a refused layout.
int LayoutGranule(uint16_t layout);
int LayoutBytesPerPixel(uint16_t layout);
// Granule × ⌈width × bytes per pixel ÷ granule⌉, rounded up to a multiple of 16; 0 for a refused
// layout, a width below 1 or a row too long for 32 bits.
int32_t CorrectionStride(int32_t width, uint16_t layout);
// stride × 4 × ((height + 4) ÷ 4) + 28: room for whole groups of four rows and the alignment.
size_t CorrectionBlockSize(int32_t stride, int32_t height);
