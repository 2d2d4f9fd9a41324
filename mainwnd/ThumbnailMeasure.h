#pragma once

class ImageAccess;
struct CThumbItem;

// Reads the item's shooting information and measures its picture, handing it to the next
// decoder while the size stays unknown: 2 → 3 (then 4), 4 → 3, 5 → 7 (then 6), 7 → 6. An item
// that no decoder can measure keeps an empty size; the grid then draws its placeholder.
void MeasureWithFallbacks(ImageAccess& access, CThumbItem& item);
