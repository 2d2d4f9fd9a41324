// The packed-DIB and correction-record conversions: a DIB of any small size and content goes
// to both record layouts and back unchanged, and through the correction step without harm.
#include "imaging/ImageCorrection.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

namespace {

// The first two bytes choose the size, 1 to 64 each way: 63 and 64 give 64 by 1. The rest fills
// the rows in stored order; when it runs out, the remaining pixels stay as Create24 left them.
std::unique_ptr<PackedDib> DibOf(const uint8_t* data, size_t size) {
  if (size < 2) return nullptr;
  const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
  std::unique_ptr<PackedDib> dib = PackedDib::Create24(width, height);
  FUZZ_CHECK(dib != nullptr);
  const uint8_t* pixels = data + 2;
  size_t left = size - 2;
  for (int row = 0; row < height && left > 0; ++row) {
    const size_t take = std::min(left, size_t(width) * 3);
    std::memcpy(dib->StoredRow(row), pixels, take);
    pixels += take;
    left -= take;
  }
  return dib;
}

// Compares only the pixel bytes of each row. DIB rows are padded to a multiple of four bytes, so
// at width 5 that is 15 of 16.
bool SamePixels(const PackedDib& a, const PackedDib& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitCount() != b.BitCount()) return false;
  for (int row = 0; row < a.Height(); ++row) {
    if (std::memcmp(a.StoredRow(row), b.StoredRow(row), size_t(a.Width()) * 3) != 0) return false;
  }
  return true;
}

void CheckRoundTrip(const PackedDib& dib, CorrectionImage* (*convert)(const PackedDib&)) {
  CorrectionImage* record = convert(dib);
  FUZZ_CHECK(record != nullptr);
  const std::unique_ptr<PackedDib> back = ImageToDib(*record);
  // Freed before the comparison, so a result that still pointed into the record would show up
  // under a memory checker.
  FreeCorrectionImage(record);
  FUZZ_CHECK(back != nullptr && SamePixels(dib, *back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<PackedDib> dib = DibOf(data, size);
  if (!dib) return 0;
  CheckRoundTrip(*dib, DibToImage);
  CheckRoundTrip(*dib, DibToDeepImage);
  // Noted beforehand because the correction gets the owning pointer itself and may replace the
  // picture.
  const int width = dib->Width(), height = dib->Height();
  ApplyImageCorrection(dib);
  FUZZ_CHECK(dib && dib->Width() == width && dib->Height() == height);
  return 0;
}
