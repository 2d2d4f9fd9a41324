/*
 * Draws one picture on a page the caller has already started: the picture is measured,
 * PlaceTurnedOnPage fits it to the printer's resolution and printable area, and the result goes to
 * ImageAccess as one DrawRequest. Ending or aborting the page stays with the caller, who goes by
 * the returned code.
 */
#include "printing/PrintImagePage.h"

#include "catalogue/ThumbItem.h"
#include "imaging/ClassifyImageFile.h"
#include "imaging/ImageAccess.h"
#include "printing/PageLayout.h"
#include "printing/PrintJob.h"
#include "platform/spooler/PrinterDC.h"

PageMetrics MetricsOf(const PrinterDC& dc) {
  return {dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), dc.GetDeviceCaps(HORZRES),
          dc.GetDeviceCaps(VERTRES)};
}

namespace {

DrawRequest RequestFor(const CThumbItem& item, PrinterDC& dc, const PagePlacement& placement) {
  const bool fromHandOff = !item.handOffPath.isEmpty();
  DrawRequest request;
  request.path = fromHandOff ? item.handOffPath : item.path;
  request.dc = &dc;
  // The hand-off file may be of another format than the original, so it is classified by itself.
  request.decoderCode = fromHandOff ? ClassifyImageFile(item.handOffPath) : item.decoderCode;
  request.printRect = request.drawRect = placement.dest;
  request.quarterTurns = item.quarterTurns;
  request.scalePercent = static_cast<uint16_t>(placement.scalePercent);
  request.frameIndex = item.pageIndex;
  request.flags = fromHandOff ? 0 : static_cast<uint32_t>(item.appliedEdits);
  return request;
}

}  // namespace

uint16_t PrintImagePage(ImageAccess& images, const CThumbItem& item, PrinterDC& dc, int mode, int32_t scalePercent) {
  // Must measure the same file that RequestFor picks, or the placement would have the proportions
  // of another picture.
  const RECT size = item.handOffPath.isEmpty() ? item.imageRect : images.Gdiplus().GetPhysicalSize(item.handOffPath, 0);
  PagePlacement placement{};
  if (!PlaceTurnedOnPage(size.Width(), size.Height(), item.quarterTurns, mode, scalePercent, MetricsOf(dc), &placement))
    return kPrintImageNotDrawn;
  return images.PrintImage(RequestFor(item, dc, placement)) ? kPrintOk : kPrintImageNotDrawn;
}
