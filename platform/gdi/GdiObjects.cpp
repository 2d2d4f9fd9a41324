/*
 * Creates bitmaps whose pixel buffer is sized in device pixels while the logical size is kept
 * beside it.
 */
#include "platform/gdi/GdiObjects.h"

#include <new>

std::shared_ptr<GdiBitmap> CreateBitmap(int width, int height, qreal ratio, QImage::Format format, QRgb fill) {
  // Written as a negation so that a NaN ratio is refused too.
  if (width <= 0 || height <= 0 || !(ratio > 0)) return nullptr;
  QImage pixels(DevicePixels(width, ratio), DevicePixels(height, ratio), format);
  if (pixels.isNull()) return nullptr;
  pixels.fill(fill);
  try {
    return std::make_shared<GdiBitmap>(std::move(pixels), QSize(width, height), ratio);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
