/*
 * Two allocations fail differently, QImage by coming back null and make_shared by throwing; both
 * end as a null pointer.
 */
#include "platform/gdi/GdiObjects.h"

#include <new>

std::shared_ptr<GdiBitmap> CreateDibSection32(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  QImage pixels(width, height, QImage::Format_RGB32);
  if (pixels.isNull()) return nullptr;
  pixels.fill(qRgb(0, 0, 0));
  try {
    return std::make_shared<GdiBitmap>(std::move(pixels));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
