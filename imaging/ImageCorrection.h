#pragma once

// The automatic image correction step: a packed 24-bit DIB goes through the correction engine
// and comes back corrected, or untouched when the engine finds nothing to correct or fails.

#include "platform/aex/CorrectionImage.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/PackedDib.h"

#include <memory>

class LBitmapBase;

// A new record of the DIB's picture, rows top-down: layout 2 with each 8-bit value as a 16-bit
// sample (value × 256), or layout 0 with the bytes as they are. Null when it cannot be made.
CorrectionImage* DibToDeepImage(const PackedDib& dib);
CorrectionImage* DibToImage(const PackedDib& dib);
// A new 24-bit DIB of a layout-0 or layout-2 record (16-bit samples keep their high byte);
// other layouts give a black picture.
std::unique_ptr<PackedDib> ImageToDib(const CorrectionImage& image);
// Releases the record and its rows and clears the pointer.
void FreeCorrectionImage(CorrectionImage*& image);

// 1 when the DIB was corrected (`dib` then holds a new block) or needed no correction; 0 on
// failure, with the DIB as it was.
BOOL ApplyImageCorrection(std::unique_ptr<PackedDib>& dib);
// The same for a bitmap of the second engine, which is rebuilt from the (possibly corrected)
// picture; its resolution is kept.
BOOL CorrectLeadBitmap(LBitmapBase& bitmap);
