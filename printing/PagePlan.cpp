/*
 * Plans one picture's printed page from the printer's device capabilities and the geometry
 * functions. The quarter turns are settled first, because the borderless form's size and the
 * placement both depend on them. An ordinary page uses the loaded paper as it is; a borderless one
 * swaps in a form sized to the picture and then lays the picture on that.
 */
#include "printing/PagePlan.h"

#include "catalogue/ThumbItem.h"
#include "platform/spooler/PrinterDC.h"

#include <cmath>
#include <utility>

int32_t PlannedQuarterTurns(const CThumbItem& item, bool borderless, int orientOption) {
  const int32_t width = item.imageRect.Width(), height = item.imageRect.Height();
  if (borderless) return BorderlessQuarterTurns(width, height, item.quarterTurns, orientOption);
  return PortraitQuarterTurns(width, height, item.quarterTurns, !item.handOffPath.isEmpty());
}

PaperMargins MarginsOf(const PrinterDC& dc) {
  const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  const int offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX), offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
  // The far margins are what the printable area and the near offset leave of the sheet: 5000 -
  // 4800 - 120 leaves 80 pixels on the right.
  return {MarginTenths(offsetX, dpiX), MarginTenths(offsetY, dpiY),
          MarginTenths(dc.GetDeviceCaps(PHYSICALWIDTH) - dc.GetDeviceCaps(HORZRES) - offsetX, dpiX),
          MarginTenths(dc.GetDeviceCaps(PHYSICALHEIGHT) - dc.GetDeviceCaps(VERTRES) - offsetY, dpiY)};
}

SIZE BorderlessFormSize(int32_t width, int32_t height, int32_t quarterTurns, const PaperMargins& margins,
                        SIZE largest, SIZE smallest) {
  if (width <= 0 || height <= 0) return {};
  // Swapped before the margins are added, since those belong to the paper and do not turn with the
  // picture.
  if (quarterTurns == 1 || quarterTurns == 3) std::swap(width, height);
  return FitCustomSize({width + margins.left + margins.right, height + margins.top + margins.bottom}, largest,
                       smallest);
}

namespace {

int32_t DevicePixels(int32_t tenths, int32_t dpi) { return static_cast<int32_t>(std::lround(tenths * dpi / 254.0)); }

}  // namespace

bool PlanPage(const CThumbItem& item, const PrinterDC& dc, int layoutMode, int32_t scalePercent, bool borderless,
              int orientOption, SIZE largestForm, SIZE smallestForm, PlannedPage* planned) {
  // Filled locally and copied out at the end, so a false return leaves the caller's plan
  // untouched.
  PlannedPage page;
  page.dpiX = dc.GetDeviceCaps(LOGPIXELSX);
  page.dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  page.quarterTurns = PlannedQuarterTurns(item, borderless, orientOption);
  page.paper = {dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT)};
  // The form's page keeps the margins the printer gives the paper loaded.
  const int32_t offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX), offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
  // Both sides' margins together, taken before a borderless form replaces page.paper: paper 5000
  // wide with 4800 printable gives 200, so a form 3000 wide keeps 2800.
  const int32_t marginsX = page.paper.cx - dc.GetDeviceCaps(HORZRES), marginsY = page.paper.cy - dc.GetDeviceCaps(VERTRES);
  if (borderless) {
    const SIZE form = BorderlessFormSize(item.imageRect.Width(), item.imageRect.Height(), page.quarterTurns,
                                         MarginsOf(dc), largestForm, smallestForm);
    if (form.cx <= 0 || form.cy <= 0) return false;
    page.paper = {DevicePixels(form.cx, page.dpiX), DevicePixels(form.cy, page.dpiY)};
  }
  const PageMetrics metrics{page.dpiX, page.dpiY, page.paper.cx - marginsX, page.paper.cy - marginsY};
  PagePlacement placement{};
  if (!PlaceTurnedOnPage(item.imageRect.Width(), item.imageRect.Height(), page.quarterTurns,
                         borderless ? kLayoutBorderless : layoutMode, scalePercent, metrics, &placement))
    return false;
  page.printable = {offsetX, offsetY, offsetX + metrics.horzRes, offsetY + metrics.vertRes};
  const RECT& dest = placement.dest;
  // Placement counts from the printable area's corner; adding the offsets makes it count from the
  // paper's corner.
  page.picture = {dest.left + offsetX, dest.top + offsetY, dest.right + offsetX, dest.bottom + offsetY};
  *planned = page;
  return true;
}
