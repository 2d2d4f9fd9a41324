/*
 * Renders a bitmap and stretches the pixels onto a device context. The setters store bare
 * pointers, so both objects must outlive the paint or print call.
 */
#include "platform/lead/LPaint.h"

L_INT LDraw::SetBitmap(LBitmapBase* bitmap) {
  bitmap_ = bitmap;
  return SUCCESS;
}

L_INT LDraw::SetDC(DeviceContext* dc) {
  dc_ = dc;
  return SUCCESS;
}

L_INT LPaint::PaintDC(L_UINT rasterOperation) {
  if (!bitmap_ || !bitmap_->IsAllocated()) return ERROR_NO_BITMAP;
  if (!dc_ || rasterOperation != SRCCOPY) return ERROR_INV_PARAMETER;
  const LRect& target = bitmap_->DstRect();
  const RECT dest{target.left, target.top, target.right, target.bottom};
  // LRect starts all zero, so painting before SetDstRect stops here.
  if (dest.IsEmpty()) return ERROR_INV_PARAMETER;
  // Render already resamples to the target size, so the stretch below is one to one.
  const QImage pixels = bitmap_->Render(QSize(dest.Width(), dest.Height()));
  if (pixels.isNull()) return ERROR_FILE_FORMAT;
  dc_->StretchTurnedPicture(pixels, bitmap_->ColourProfile(), {}, dest, HALFTONE);
  return SUCCESS;
}

L_INT LPrint::SetBitmap(LBitmapBase* bitmap) {
  bitmap_ = bitmap;
  return SUCCESS;
}

L_INT LPrint::Print(DeviceContext* dc, L_INT x, L_INT y, L_INT width, L_INT height, L_UINT) {
  if (!bitmap_ || !bitmap_->IsAllocated()) return ERROR_NO_BITMAP;
  if (!dc || width <= 0 || height <= 0) return ERROR_INV_PARAMETER;
  // Without a size Render keeps every pixel, and the stretch does the scaling.
  const QImage pixels = bitmap_->Render();
  if (pixels.isNull()) return ERROR_FILE_FORMAT;
  dc->StretchTurnedPicture(pixels, bitmap_->ColourProfile(), {}, {x, y, x + width, y + height}, HALFTONE);
  return SUCCESS;
}
