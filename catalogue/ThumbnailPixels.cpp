/*
 * Makes an item's thumbnail, either by decoding its picture file or by scaling pixels the caller
 * already has. The decoding path fits the picture into the thumbnail box, draws into a fresh
 * off-screen bitmap and tries other decoders if the first fails. Both paths end by storing a
 * bitmap and the device context that holds it in the item.
 */
#include "catalogue/ThumbnailPixels.h"

#include "catalogue/GridGeometry.h"
#include "catalogue/ThumbItem.h"
#include "imaging/DecoderCodes.h"
#include "imaging/DrawRequest.h"
#include "imaging/ImageAccess.h"

#include <QImage>

namespace {

bool DrawWithFallbacks(ImageAccess& access, CThumbItem& item, DrawRequest request) {
  if (access.DrawThumbnail(request)) return true;
  for (int fallback = 0; fallback < 2; ++fallback) {
    // The item itself is changed, not just the request: it keeps the last decoder tried and that
    // decoder's measurements, even when every attempt fails.
    item.decoderCode = NextThumbnailDecoder(item.decoderCode);
    item.imageRect = access.GetPhysicalSize(item.path, item.decoderCode, item.pageIndex);
    access.ReadShootingInfo(item.path, item.decoderCode, item.shootingInfo);
    request.decoderCode = item.decoderCode;
    if (access.DrawThumbnail(request)) return true;
  }
  return false;
}

}  // namespace

bool DrawThumbnailPixels(ImageAccess& access, CThumbItem& item, int thumbMode, qreal ratio) {
  if (item.thumbRect.IsEmpty() || item.imageRect.IsEmpty() || item.decoderCode == 0) return false;
  return DrawThumbnailPixelsAt(access, item, FitIntoBox(item.imageRect, GetThumbBoxSize(thumbMode)), ratio);
}

bool DrawThumbnailPixelsAt(ImageAccess& access, CThumbItem& item, SIZE size, qreal ratio) {
  if (size.cx <= 0 || size.cy <= 0 || item.decoderCode == 0) return false;
  auto dc = std::make_unique<MemoryDC>();
  std::shared_ptr<GdiBitmap> bitmap;
  access.PrepareOffscreenBitmap(bitmap, *dc, 0, 0, size.cx, size.cy, ratio);
  DrawRequest request = DrawRequest::Into(item.path, *dc, item.decoderCode, {0, 0, size.cx, size.cy});
  request.frameIndex = item.pageIndex;
  request.flags = static_cast<uint32_t>(item.appliedEdits);
  if (!DrawWithFallbacks(access, item, request)) return false;
  // The item takes the new pair only after a successful draw; on failure both are discarded here
  // and its previous members stay untouched.
  item.thumbDC = std::move(dc);
  item.thumbBitmap = std::move(bitmap);
  return true;
}

void SetThumbnailPixels(CThumbItem& item, const QImage& pixels, SIZE size, qreal ratio) {
  // At ratio 2, a size of 160 by 120 is stored as 320 by 240 pixels. The aspect ratio is not kept,
  // so `size` must already have the picture's proportions.
  const QSize device(DevicePixels(size.cx, ratio), DevicePixels(size.cy, ratio));
  item.thumbBitmap = std::make_shared<GdiBitmap>(
      pixels.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32),
      QSize(size.cx, size.cy), ratio);
  item.thumbDC = std::make_unique<MemoryDC>();
  item.thumbDC->SelectBitmap(item.thumbBitmap);
}
