/*
 * Fills rectangles and stretches bitmaps onto the device context the object refers to. Only the
 * interpolation mode is kept between calls, and DrawImageRect reads it when it draws.
 */
#include "platform/gdiplus/GpGraphics.h"

GpStatus GpGraphics::SetInterpolationMode(InterpolationMode mode) {
  interpolation_ = mode;
  return Ok;
}

GpStatus GpGraphics::SetPageUnit(GpUnit unit) { return unit == UnitPixel || unit == UnitDisplay ? Ok : InvalidParameter; }

GpStatus GpGraphics::FillRectangle(uint32_t argb, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  if (qAlpha(argb) == 255) dc_.FillRect({x, y, x + width, y + height}, argb);
  return Ok;
}

GpStatus GpGraphics::DrawImageRect(const GpBitmap& bitmap, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  const qreal ratio = dc_.Ratio();
  // Decoding is sized in device pixels, while the target rectangle below keeps the caller's units.
  const QImage pixels = bitmap.UnturnedLayer(QSize(DevicePixels(width, ratio), DevicePixels(height, ratio)));
  if (pixels.isNull()) return OutOfMemory;
  // Every mode but nearest neighbour, the bicubic default included, becomes HALFTONE.
  const StretchMode mode = interpolation_ == InterpolationModeNearestNeighbor ? COLORONCOLOR : HALFTONE;
  dc_.StretchTurnedPicture(pixels, bitmap.ColourProfile(), bitmap.Transform(), {x, y, x + width, y + height}, mode);
  return Ok;
}
