#pragma once

// Painting and printing a bitmap into a device context.

#include "platform/gdi/DeviceContext.h"
#include "platform/lead/LBitmapBase.h"

class LDraw {
 public:
  L_INT SetBitmap(LBitmapBase* bitmap);
  L_INT SetDC(DeviceContext* dc);

 protected:
  LBitmapBase* bitmap_ = nullptr;
  DeviceContext* dc_ = nullptr;
};

class LPaint : public LDraw {
 public:
  // The bitmap resampled into its destination rectangle (SetDstRect) of the device context.
  L_INT PaintDC(L_UINT rasterOperation = SRCCOPY);
};

class LPrint {
 public:
  L_INT SetBitmap(LBitmapBase* bitmap);
  // The bitmap at its own pixel size placed into (x, y, width, height) of the printer page.
  L_INT Print(DeviceContext* dc, L_INT x, L_INT y, L_INT width, L_INT height, L_UINT flags = 0);

 private:
  LBitmapBase* bitmap_ = nullptr;
};
