#include "mainwnd/LoadingThumbnail.h"

#include "catalogue/GridGeometry.h"
#include "catalogue/SharedThumbnailCache.h"
#include "catalogue/ThumbItem.h"
#include "catalogue/ThumbnailPixels.h"
#include "imaging/DecoderCodes.h"
#include "imaging/ImageAccess.h"
#include "mainwnd/ThumbnailMeasure.h"
#include "platform/colour/DisplayProfile.h"
#include "platform/colour/ImageConversion.h"
#include "platform/gdi/DevicePixels.h"

#include <algorithm>

namespace {

bool MayUseCache(const CThumbItem& item) {
  if (item.appliedEdits != 0 || item.pageIndex != 0) return false;
  const DecoderFamily family = FamilyForThumbnail(item.decoderCode);
  return family == DecoderFamily::Gdiplus || family == DecoderFamily::Lead;
}

// `shown` in the pixels the screen shows.
bool DrawsOwnThumbnail(ImageAccess& access, const CThumbItem& item, SIZE shown) {
  DrawRequest request;
  request.path = item.path;
  request.decoderCode = item.decoderCode;
  request.drawRect = request.printRect = {0, 0, shown.cx, shown.cy};
  return access.ThumbnailIsEmbedded(request) != FALSE;
}

// Entries hold sRGB, as every program reading them expects; the grid's pixels are in the
// screen's colours. A conversion that cannot be made leaves the pixels as they are.
QImage Converted(const QImage& image, const IccProfile& from, const IccProfile& to) {
  if (from == to) return image;
  const QImage converted = ConvertedImage(image, from, to);
  return converted.isNull() ? image : converted;
}

// `shown` is the thumbnail's size in the box, in logical pixels; the cache's classes count the
// pixels the screen shows, so a box on a 2x screen takes entries of twice its side.
bool MakeThroughCache(ImageAccess& access, const SharedThumbnailCache& cache, CThumbItem& item, int logicalBox,
                      SIZE shown, qreal ratio) {
  const int box = DevicePixels(logicalBox, ratio);
  const QSize shape(DevicePixels(shown.cx, ratio), DevicePixels(shown.cy, ratio));
  const QImage cached = cache.Find(item.path, box, shape);
  if (!cached.isNull()) {
    SetThumbnailPixels(item, Converted(cached, IccProfile::Srgb(), ScreenProfile()), shown, ratio);
    return true;
  }
  const std::optional<int> classSide = SharedThumbnailCache::ClassSideFor(box);
  const SIZE pixels = access.GetPixelSize(item.path, item.decoderCode, item.pageIndex);
  const int longest = std::max(pixels.cx, pixels.cy);
  if (!classSide || longest < box || DrawsOwnThumbnail(access, item, {shape.width(), shape.height()}))
    return DrawThumbnailPixelsAt(access, item, shown, ratio);
  // The standard's entries are at the class's size, never larger than the picture itself.
  if (!DrawThumbnailPixelsAt(access, item, FitIntoBox(item.imageRect, std::min(*classSide, longest)), 1)) return false;
  const QImage made = *item.thumbDC->Surface();
  cache.Store(item.path, box, Converted(made, ScreenProfile(), IccProfile::Srgb()));
  SetThumbnailPixels(item, made, shown, ratio);
  return true;
}

}  // namespace

void MakeLoadingThumbnail(ImageAccess& access, const SharedThumbnailCache& cache, CThumbItem& item, int thumbMode,
                          qreal ratio) {
  MeasureWithFallbacks(access, item);
  PlaceThumbnail(item, thumbMode);
  if (item.thumbRect.IsEmpty() || item.imageRect.IsEmpty() || item.decoderCode == 0) return;
  const int box = GetThumbBoxSize(thumbMode);
  const SIZE shown = FitIntoBox(item.imageRect, box);
  if (MayUseCache(item)) MakeThroughCache(access, cache, item, box, shown, ratio);
  else DrawThumbnailPixelsAt(access, item, shown, ratio);
}
