/*
 * Takes a 24-bit DIB through the correction engine and back. The stored rows run bottom-up and the
 * engine's records top-down, so both conversions flip them. ApplyImageCorrection analyses one
 * record, applies the decision to a second one and converts the result to a new DIB; the caller's
 * DIB is replaced only after all that has succeeded. CorrectLeadBitmap wraps the same path for a
 * second-engine bitmap.
 */
#include "imaging/ImageCorrection.h"

#include "imaging/ImageDecoder.h"
#include "platform/aex/AexEngine.h"
#include "platform/lead/LBitmapBase.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The caller owns the record and releases it with FreeCorrectionImage. The block is zeroed, so row
// padding stays zero.
CorrectionImage* NewCorrectionImage(int32_t width, int32_t height, uint16_t layout) {
  const int32_t stride = CorrectionStride(width, layout);
  if (stride <= 0 || height <= 0) return nullptr;
  auto* image = new (std::nothrow) CorrectionImage;
  if (!image) return nullptr;
  image->block = std::calloc(CorrectionBlockSize(stride, height), 1);
  if (!image->block) {
    delete image;
    return nullptr;
  }
  const auto address = reinterpret_cast<uintptr_t>(image->block);
  // Rounds up to a multiple of 16: a block at 0x1008 gets its rows at 0x1010. The rows may start
  // up to 15 bytes in, so the block needs that much spare room, and `block`, not `data`, is what
  // gets freed.
  image->data = reinterpret_cast<uint8_t*>((address + 15) & ~uintptr_t(15));
  image->width = width;
  image->height = height;
  image->stride = stride;
  image->layout = layout;
  return image;
}

CorrectionImage* FromDib(const PackedDib& dib, uint16_t layout) {
  if (dib.BitCount() != 24) return nullptr;
  CorrectionImage* image = NewCorrectionImage(dib.Width(), dib.Height(), layout);
  if (!image) return nullptr;
  const size_t rowBytes = size_t(dib.Width()) * 3;
  for (int32_t i = 0; i < image->height; ++i) {
    // In a picture three rows high, record row 0 comes from stored row 2.
    const uint8_t* in = dib.StoredRow(image->height - 1 - i);
    uint8_t* out = image->data + size_t(i) * image->stride;
    if (layout == kLayoutBgr8) {
      std::memcpy(out, in, rowBytes);
      continue;
    }
    for (size_t byte = 0; byte < rowBytes; ++byte) {
      // Low byte first: 128 becomes 0x8000, and 255 becomes 65280, not 65535. ImageToDib takes the
      // high byte back, so an unchanged sample survives the round trip exactly.
      out[2 * byte] = 0;
      out[2 * byte + 1] = in[byte];
    }
  }
  return image;
}

// The records and handles of one correction, released however it ends.
struct CorrectionRun {
  CorrectionImage* source = nullptr;
  CorrectionImage* destination = nullptr;
  AexContext* context = nullptr;
  CorrectionImage* result = nullptr;
  // The result goes before the context and records it was made from. Steps not reached left null
  // pointers, which are skipped.
  ~CorrectionRun() {
    if (result) AexFreeResult(&result);
    if (context) AexFreeContext(&context);
    FreeCorrectionImage(source);
    FreeCorrectionImage(destination);
  }
};

}  // namespace

CorrectionImage* DibToDeepImage(const PackedDib& dib) { return FromDib(dib, kLayoutBgr16); }
CorrectionImage* DibToImage(const PackedDib& dib) { return FromDib(dib, kLayoutBgr8); }

std::unique_ptr<PackedDib> ImageToDib(const CorrectionImage& image) {
  auto dib = PackedDib::Create24(image.width, image.height);
  if (!dib) return nullptr;
  if (image.layout != kLayoutBgr8 && image.layout != kLayoutBgr16) return dib;
  const size_t rowBytes = size_t(image.width) * 3;
  for (int32_t i = 0; i < image.height; ++i) {
    const uint8_t* in = image.data + size_t(i) * image.stride;
    uint8_t* out = dib->StoredRow(image.height - 1 - i);
    if (image.layout == kLayoutBgr8) {
      std::memcpy(out, in, rowBytes);
    } else {
      // The low byte is dropped without rounding: 0x80FF gives 0x80.
      for (size_t byte = 0; byte < rowBytes; ++byte) out[byte] = in[2 * byte + 1];
    }
  }
  return dib;
}

void FreeCorrectionImage(CorrectionImage*& image) {
  if (!image) return;
  std::free(image->block);
  delete image;
  image = nullptr;
}

BOOL ApplyImageCorrection(std::unique_ptr<PackedDib>& dib) {
  CorrectionRun run;
  if (dib) {
    run.source = DibToDeepImage(*dib);
    run.destination = DibToDeepImage(*dib);
    // Without a 16-bit source both records fall back to 8 bits, so their layouts match. A 16-bit
    // destination that was made is freed first, or overwriting its pointer would leak it.
    if (!run.source) {
      FreeCorrectionImage(run.destination);
      run.source = DibToImage(*dib);
      run.destination = DibToImage(*dib);
    }
  }
  if (AexCreateContext(&run.context) != AEX_OK) return FALSE;
  AexAnalysis* analysis = nullptr;
  if (AexAnalyse(run.context, run.source, 0, &analysis) != AEX_OK) return FALSE;
  const int decision = AexDecide(run.context, analysis);
  // Nothing to correct counts as success, with `dib` unchanged.
  if (decision != AEX_OK) return decision == AEX_NO_CORRECTION_NEEDED ? TRUE : FALSE;
  // Cleared between the decision and AexApply, so the engine's brightness and contrast amounts do
  // not reach the picture.
  analysis->brightnessAdjust = 0;
  analysis->contrastAdjust = 0;
  if (AexApply(run.context, run.destination, analysis, &run.result) != AEX_OK) return FALSE;
  auto corrected = ImageToDib(*run.result);
  if (!corrected) return FALSE;
  dib = std::move(corrected);
  return TRUE;
}

BOOL CorrectLeadBitmap(LBitmapBase& bitmap) {
  const ImageDecoder engineSession;  // keeps the built-in engine started for the conversion
  std::unique_ptr<PackedDib> dib = bitmap.ConvertToDIB(0);
  if (!dib) return FALSE;
  // A failed correction leaves `dib` filled, so the bitmap is still rebuilt below, from its
  // uncorrected picture, and 0 is returned.
  const BOOL result = ApplyImageCorrection(dib);
  // Read before Free, because the rebuilt bitmap has to be given its resolution again.
  const L_INT xDpi = bitmap.GetXResolution(), yDpi = bitmap.GetYResolution();
  bitmap.Free();
  bitmap.ConvertFromDIB(&dib->Header(), reinterpret_cast<const uint8_t*>(dib->Bytes().constData()) + dib->PixelOffset());
  bitmap.SetResolution(xDpi, yDpi);
  return result;
}
