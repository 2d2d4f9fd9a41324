#pragma once

// How a picture lies on its printed page: the one plan the print job prints by and the print
// dialog's preview shows, so that what the dialog shows is what prints.

#include "printing/PageLayout.h"

#include <cstdint>

struct CThumbItem;
class PrinterDC;

// The turns the job gives `item` on its page: the portrait rule, or on a borderless form the
// rule of orientation option `orientOption`.
int32_t PlannedQuarterTurns(const CThumbItem& item, bool borderless, int orientOption);

// The printer's margins around the printable area of `dc`'s paper, in tenths of a millimetre
// rounded up to whole millimetres.
struct PaperMargins {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
PaperMargins MarginsOf(const PrinterDC& dc);

// The borderless form for a picture of `width` x `height` tenths of a millimetre lying turned
// by `quarterTurns`: its size plus the printer's margins, within the driver's custom-size limits.
SIZE BorderlessFormSize(int32_t width, int32_t height, int32_t quarterTurns, const PaperMargins& margins,
                        SIZE largest, SIZE smallest);

// What the print dialog's preview shows for one picture, in the page's device pixels from the
// paper's top-left corner: the paper (a borderless form for a borderless page), its printable
// area, and where the picture lands (the page crops what reaches past the printable area).
struct PlannedPage {
  SIZE paper{};
  RECT printable{};
  RECT picture{};
  int32_t quarterTurns = 0;
  int32_t dpiX = 0;
  int32_t dpiY = 0;
};

// The page the job prints `item` on with `dc`'s paper: in `layoutMode` at `scalePercent`, or
// on its borderless form (turned by option `orientOption`, within the driver's custom-size
// limits) when `borderless`. False when the picture or the page has no size.
bool PlanPage(const CThumbItem& item, const PrinterDC& dc, int layoutMode, int32_t scalePercent, bool borderless,
              int orientOption, SIZE largestForm, SIZE smallestForm, PlannedPage* planned);
