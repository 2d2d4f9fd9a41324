/*
 * Builds LittleCMS transforms between two profiles and runs them over pixel buffers. Between first
 * checks that each layout suits its profile, then searches a process-wide cache under a mutex and
 * creates a transform only on a miss. Callers hold the result through a shared_ptr, so a transform
 * they still use outlives its removal from the cache. Apply takes one contiguous run of pixels,
 * ApplyRows a picture with strides, and neither changes the object.
 */
#include "platform/colour/ColourTransform.h"

#include "platform/colour/LcmsTerms.h"
#include "platform/colour/LcmsProfile.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace {

using colour_internal::LcmsFormat;
using colour_internal::LcmsIntent;

// Never answers Other, so Between refuses a profile of that model with whatever layout it comes.
ColourModel ModelOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Grey8: return ColourModel::Grey;
    case PixelLayout::Cmyk8:
    case PixelLayout::InvertedCmyk8: return ColourModel::Cmyk;
    default: return ColourModel::Rgb;
  }
}

bool HasAlpha(PixelLayout layout) {
  return layout == PixelLayout::Bgra8 || layout == PixelLayout::Argb8 || layout == PixelLayout::Rgba16;
}

struct TransformKey {
  QByteArray source, target;  // implicitly shared: keys cost no copies of the profiles
  PixelLayout sourceLayout, targetLayout;
  RenderingIntent intent;
  bool blackPointCompensation;

  // The small fields come first, so the profiles' bytes are compared only between keys that agree
  // in layouts, intent and black-point choice. A new field that affects the transform must join
  // both tuples, or the cache would hand out a transform made for other settings.
  bool operator<(const TransformKey& other) const {
    return std::tie(sourceLayout, targetLayout, intent, blackPointCompensation, source, target) <
           std::tie(other.sourceLayout, other.targetLayout, other.intent, other.blackPointCompensation, other.source,
                    other.target);
  }
};

// Transforms in use: a handful (the display's, the printer's) plus one per embedded profile met
// lately. Past the bound the cache starts again, as a folder of another camera's pictures does.
constexpr size_t kCachedTransforms = 64;

}  // namespace

int BytesPerPixel(PixelLayout layout) {
  const cmsUInt32Number format = LcmsFormat(layout);
  // Extra channels are the alpha slot: 3 colour channels and 1 extra at 2 bytes a sample give (3 +
  // 1) * 2 = 8.
  return int((T_CHANNELS(format) + T_EXTRA(format)) * T_BYTES(format));
}

std::shared_ptr<const ColourTransform> ColourTransform::Between(const IccProfile& source, PixelLayout sourceLayout,
                                                               const IccProfile& target, PixelLayout targetLayout,
                                                               RenderingIntent intent, bool blackPointCompensation) {
  if (ModelOf(sourceLayout) != source.Model() || ModelOf(targetLayout) != target.Model()) return nullptr;
  static std::mutex mutex;
  static std::map<TransformKey, std::shared_ptr<const ColourTransform>> cache;
  const TransformKey key{source.Bytes(), target.Bytes(), sourceLayout, targetLayout, intent, blackPointCompensation};
  // Held while a missing transform is built too, so two threads asking for the same key make it
  // once and the second finds it.
  const std::lock_guard lock(mutex);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;

  const colour_internal::ProfileHandle in = colour_internal::Open(source), out = colour_internal::Open(target);
  // No one-pixel cache: it is what would make one transform unsafe to share between threads.
  cmsUInt32Number flags = cmsFLAGS_NOCACHE;
  if (blackPointCompensation) flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
  // Both sides need an alpha slot for the copy; from Bgra8 to Rgb8 the flag stays off.
  if (HasAlpha(sourceLayout) && HasAlpha(targetLayout)) flags |= cmsFLAGS_COPY_ALPHA;
  cmsHTRANSFORM handle = in && out ? cmsCreateTransform(in.get(), LcmsFormat(sourceLayout), out.get(),
                                                        LcmsFormat(targetLayout), LcmsIntent(intent), flags)
                                   : nullptr;
  // A failure is not cached: the same request tries again next time.
  if (!handle) return nullptr;
  if (cache.size() >= kCachedTransforms) cache.clear();
  // The object owns the handle from here on and deletes it in its destructor.
  std::shared_ptr<const ColourTransform> transform(
      new ColourTransform(handle, BytesPerPixel(sourceLayout), BytesPerPixel(targetLayout)));
  cache.emplace(key, transform);
  return transform;
}

ColourTransform::~ColourTransform() { cmsDeleteTransform(handle_); }

void ColourTransform::Apply(const void* in, void* out, size_t pixels) const {
  // LittleCMS counts pixels in 32 bits.
  constexpr size_t kChunk = size_t(1) << 30;
  const auto* from = static_cast<const uint8_t*>(in);
  auto* to = static_cast<uint8_t*>(out);
  // Each side advances by its own pixel size. 2^30 + 5 pixels take two calls, of 2^30 and 5; zero
  // pixels take none.
  while (pixels) {
    const size_t now = std::min(pixels, kChunk);
    cmsDoTransform(handle_, from, to, cmsUInt32Number(now));
    from += now * size_t(inPixelBytes_);
    to += now * size_t(outPixelBytes_);
    pixels -= now;
  }
}

void ColourTransform::ApplyRows(const void* in, size_t inStride, void* out, size_t outStride, int width,
                                int rows) const {
  // A negative size would become a huge unsigned count in the casts below.
  if (width <= 0 || rows <= 0) return;
  cmsDoTransformLineStride(handle_, in, out, cmsUInt32Number(width), cmsUInt32Number(rows),
                           cmsUInt32Number(inStride), cmsUInt32Number(outStride), 0, 0);
}
