#pragma once

#include "printing/PageLayout.h"

#include <cstdint>

class ImageAccess;
struct CThumbItem;
class PrinterDC;

// Draws the image on the open page of `dc` in layout `mode` (a fixed scale of `scalePercent`),
// through `images`. Answers 0, or 23 when the image cannot be measured or drawn.
uint16_t PrintImagePage(ImageAccess& images, const CThumbItem& item, PrinterDC& dc, int mode, int32_t scalePercent);

// What the printer's page offers a picture.
PageMetrics MetricsOf(const PrinterDC& dc);
