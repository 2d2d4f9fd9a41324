#include "platform/colour/ColourTransform.h"

#include "platform/colour/LcmsProfile.h"
#include "platform/colour/LcmsTerms.h"

#include <mutex>

std::shared_ptr<const ColourTransform> ColourTransform::Proof(const IccProfile& source, PixelLayout sourceLayout,
                                                             const IccProfile& target, PixelLayout targetLayout,
                                                             const IccProfile& printer, RenderingIntent intent,
                                                             bool blackPointCompensation, bool markOutOfGamut) {
  const colour_internal::ProfileHandle in = colour_internal::Open(source), out = colour_internal::Open(target),
                                       proof = colour_internal::Open(printer);
  if (!in || !out || !proof) return nullptr;
  cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_SOFTPROOFING;
  if (blackPointCompensation) flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
  if (markOutOfGamut) flags |= cmsFLAGS_GAMUTCHECK;
  if (sourceLayout == targetLayout && (sourceLayout == PixelLayout::Bgra8 || sourceLayout == PixelLayout::Argb8))
    flags |= cmsFLAGS_COPY_ALPHA;
  cmsHTRANSFORM handle;
  {
    // The mark is the engine's one alarm colour, the same for every proof.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    cmsUInt16Number alarm[cmsMAXCHANNELS] = {};
    for (int i = 0; i < 3; ++i) alarm[i] = cmsUInt16Number(kOutOfGamutMark[i] * 257);
    cmsSetAlarmCodes(alarm);
    handle = cmsCreateProofingTransform(in.get(), colour_internal::LcmsFormat(sourceLayout), out.get(),
                                        colour_internal::LcmsFormat(targetLayout), proof.get(),
                                        colour_internal::LcmsIntent(intent), INTENT_RELATIVE_COLORIMETRIC, flags);
  }
  if (!handle) return nullptr;
  return std::shared_ptr<const ColourTransform>(
      new ColourTransform(handle, BytesPerPixel(sourceLayout), BytesPerPixel(targetLayout)));
}
