/*
 * Builds soft proofs as LittleCMS transforms and runs them over rows of pixels in place. Make
 * prepares either one proofing transform that paints unreachable colours with the mark, or a pair
 * that goes to the printer's values and back. ApplyRows then follows whichever was built.
 */
#include "platform/colour/SoftProof.h"

#include "platform/colour/LcmsProfile.h"
#include "platform/colour/LcmsTerms.h"

#include <mutex>

std::shared_ptr<const ColourTransform> ColourTransform::GamutMarked(const IccProfile& source, PixelLayout sourceLayout,
                                                                   const IccProfile& target, PixelLayout targetLayout,
                                                                   const IccProfile& printer, RenderingIntent intent,
                                                                   bool blackPointCompensation) {
  // The profiles are needed only while the transform is being created; the handles close them on
  // every return path.
  const colour_internal::ProfileHandle in = colour_internal::Open(source), out = colour_internal::Open(target),
                                       proof = colour_internal::Open(printer);
  if (!in || !out || !proof) return nullptr;
  // Without its one-pixel cache a transform keeps no changing state between calls, so several
  // threads can run the same one.
  cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_SOFTPROOFING | cmsFLAGS_GAMUTCHECK;
  if (blackPointCompensation) flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
  // LittleCMS leaves alpha out of the conversion unless told to copy it; here that is asked for
  // only when both sides keep it in the same place.
  if (sourceLayout == targetLayout && (sourceLayout == PixelLayout::Bgra8 || sourceLayout == PixelLayout::Argb8))
    flags |= cmsFLAGS_COPY_ALPHA;
  cmsHTRANSFORM handle;
  {
    // The mark is the engine's one alarm colour, the same for every proof.
    static std::mutex mutex;
    // Alarm codes are global to the engine, not part of one transform, so setting them and
    // creating the transform stay under one lock.
    const std::lock_guard lock(mutex);
    cmsUInt16Number alarm[cmsMAXCHANNELS] = {};
    // Widens 8 bits to 16 so that full scale stays full scale: 255 * 257 = 65535, and 128 * 257 =
    // 32896 (0x8080).
    for (int i = 0; i < 3; ++i) alarm[i] = cmsUInt16Number(kOutOfGamutMark[i] * 257);
    cmsSetAlarmCodes(alarm);
    // `intent` governs the way into the printer's colours; the fixed relative colorimetric intent
    // governs the way back out, as in the unmarked pair.
    handle = cmsCreateProofingTransform(in.get(), colour_internal::LcmsFormat(sourceLayout), out.get(),
                                        colour_internal::LcmsFormat(targetLayout), proof.get(),
                                        colour_internal::LcmsIntent(intent), INTENT_RELATIVE_COLORIMETRIC, flags);
  }
  if (!handle) return nullptr;
  return std::shared_ptr<const ColourTransform>(
      new ColourTransform(handle, BytesPerPixel(sourceLayout), BytesPerPixel(targetLayout)));
}

std::shared_ptr<const SoftProof> SoftProof::Make(const IccProfile& display, const IccProfile& printer,
                                                 RenderingIntent intent, bool blackPointCompensation,
                                                 bool markOutOfGamut) {
  auto proof = std::make_shared<SoftProof>();
  // A proofing transform in one piece would not clip the colours a matrix printer profile
  // cannot reach: it is used only where those become the mark.
  if (markOutOfGamut) {
    proof->marked_ = ColourTransform::GamutMarked(display, kQtRgb32Layout, display, kQtRgb32Layout, printer, intent,
                                                  blackPointCompensation);
    return proof->marked_ ? proof : nullptr;
  }
  // The printer's values use the same 32-bit layout as the display's, so both passes can work in
  // the caller's buffer.
  proof->toPrinter_ =
      ColourTransform::Between(display, kQtRgb32Layout, printer, kQtRgb32Layout, intent, blackPointCompensation);
  proof->toDisplay_ = ColourTransform::Between(printer, kQtRgb32Layout, display, kQtRgb32Layout,
                                               RenderingIntent::RelativeColorimetric, blackPointCompensation);
  // A proof that gets out has either marked_ or both of the others, which is why ApplyRows uses
  // them without a check.
  return proof->toPrinter_ && proof->toDisplay_ ? proof : nullptr;
}

void SoftProof::ApplyRows(void* pixels, size_t stride, int width, int rows) const {
  if (marked_) {
    marked_->ApplyRows(pixels, stride, pixels, stride, width, rows);
    return;
  }
  // The order matters: the second pass reads the printer values the first has just written over
  // the pixels.
  toPrinter_->ApplyRows(pixels, stride, pixels, stride, width, rows);
  toDisplay_->ApplyRows(pixels, stride, pixels, stride, width, rows);
}
