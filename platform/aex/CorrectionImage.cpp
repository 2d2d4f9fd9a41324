/*
 * Works out row strides and buffer sizes for the picture layouts; a refused code's granule of 0
 * carries through to a stride of 0.
 */
#include "platform/aex/CorrectionImage.h"

bool IsAcceptedLayout(uint16_t layout) { return layout <= 3 || (layout >= 8 && layout <= 11); }

int LayoutGranule(uint16_t layout) {
  if (!IsAcceptedLayout(layout)) return 0;
  static const int granules[] = {12, 16, 24, 32};
  return granules[layout & 3];
}

int LayoutBytesPerPixel(uint16_t layout) { return LayoutGranule(layout) / 4; }

int32_t CorrectionStride(int32_t width, uint16_t layout) {
  const int granule = LayoutGranule(layout);
  if (granule == 0 || width <= 0) return 0;
  const int64_t rowBytes = int64_t(width) * LayoutBytesPerPixel(layout);
  // A 5-pixel row of layout 0 holds 15 bytes, which become 24 in granules of 12 and then 32.
  const int64_t granular = granule * ((rowBytes + granule - 1) / granule);
  const int64_t stride = (granular + 15) / 16 * 16;
  return stride <= INT32_MAX ? int32_t(stride) : 0;
}

size_t CorrectionBlockSize(int32_t stride, int32_t height) {
  return size_t(stride) * 4 * size_t((height + 4) / 4) + 28;
}
