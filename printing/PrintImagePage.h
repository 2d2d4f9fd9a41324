#pragma once

#include <cstdint>

class CKestoApp;
struct CThumbItem;
class PrinterDC;

// Draws the image on the open page of `dc` in layout `mode` (a fixed scale of `scalePercent`),
// through the application's image facade. Answers 0, 12 without the main window's view, or 23 when the image
// cannot be measured or drawn.
uint16_t PrintImagePage(CKestoApp& app, const CThumbItem& item, PrinterDC& dc, int mode, int32_t scalePercent);
