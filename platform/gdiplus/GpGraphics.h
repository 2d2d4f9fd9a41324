#pragma once

// A graphics object over a device context (GdipCreateFromHDC): fills and picture drawing in
// device pixels.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/GpBitmap.h"

class GpGraphics {
 public:
  explicit GpGraphics(DeviceContext& dc) : dc_(dc) {}

  GpStatus SetInterpolationMode(InterpolationMode mode);
  GpStatus SetPageUnit(GpUnit unit);
  // `argb` is opaque or the fill is skipped (the device contexts hold no alpha).
  GpStatus FillRectangle(uint32_t argb, int x, int y, int width, int height);
  // The picture stretched into (x, y, width, height), decoded no larger than needed; its
  // transparent parts let what the target holds show through.
  GpStatus DrawImageRect(const GpBitmap& bitmap, int x, int y, int width, int height);

 private:
  DeviceContext& dc_;
  InterpolationMode interpolation_ = InterpolationModeHighQualityBicubic;
};
