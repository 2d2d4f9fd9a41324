/*
 * Fills a thumbnail's shooting information, then asks for its picture size under one decoder code
 * after another until a rectangle that is not empty comes back.
 */
#include "mainwnd/ThumbnailMeasure.h"

#include "catalogue/ThumbItem.h"
#include "imaging/ImageAccess.h"

namespace {

RECT Measure(ImageAccess& access, const CThumbItem& item) {
  return access.GetPhysicalSize(item.path, item.decoderCode, item.pageIndex);
}

void SwitchDecoder(ImageAccess& access, CThumbItem& item, uint16_t code, bool rereadInfo) {
  // Set first because Measure reads the code from the item; the last code tried stays there even
  // when the size is still empty.
  item.decoderCode = code;
  if (rereadInfo) access.ReadShootingInfo(item.path, code, item.shootingInfo);
  item.imageRect = Measure(access, item);
}

}  // namespace

void MeasureWithFallbacks(ImageAccess& access, CThumbItem& item) {
  access.ReadShootingInfo(item.path, item.decoderCode, item.shootingInfo);
  if (item.decoderCode == 0) return;
  item.imageRect = Measure(access, item);
  if (!item.imageRect.IsEmpty()) return;
  switch (item.decoderCode) {
    case 2:
      SwitchDecoder(access, item, 3, true);
      // Code 4 is recorded here, not measured.
      if (item.imageRect.IsEmpty()) item.decoderCode = 4;
      break;
    case 4: SwitchDecoder(access, item, 3, false); break;
    case 5:
      SwitchDecoder(access, item, 7, true);
      if (item.imageRect.IsEmpty()) SwitchDecoder(access, item, 6, false);
      break;
    case 7: SwitchDecoder(access, item, 6, false); break;
    default: break;
  }
}
