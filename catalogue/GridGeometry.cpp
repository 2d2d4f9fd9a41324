/*
 * Holds the fixed cell and box sizes and works out from them where a thumbnail sits in its cell.
 */
#include "catalogue/GridGeometry.h"

#include <algorithm>

namespace {

struct Geometry {
  SIZE cell;
  int box;
};

Geometry GeometryOf(int thumbMode) {
  switch (thumbMode) {
    case 1: return {{144, 202}, 122};
    case 2: return {{102, 135}, 80};
    default: return {{180, 265}, 158};
  }
}

}  // namespace

SIZE GetCellSize(int thumbMode) { return GeometryOf(thumbMode).cell; }

int GetThumbBoxSize(int thumbMode) { return GeometryOf(thumbMode).box; }

// A very thin picture keeps a side of one pixel: a side of 0 would leave nothing to draw.
SIZE FitIntoBox(const RECT& imageRect, int box) {
  // 64-bit, so that side times box cannot overflow. A 4000 x 3000 picture in a box of 158 gives
  // 158 x 118.
  const int64_t width = imageRect.Width(), height = imageRect.Height();
  if (width < height) return {int32_t(std::max<int64_t>(1, width * box / height)), box};
  return {box, int32_t(std::max<int64_t>(1, height * box / width))};
}

void PlaceThumbnail(CThumbItem& item, int thumbMode) {
  if (item.imageRect.IsEmpty() || item.decoderCode == 0) return;
  const int box = GetThumbBoxSize(thumbMode);
  SIZE size = FitIntoBox(item.imageRect, box);
  // An odd number of quarter turns swaps the fitted sides; the box is square, so the result still
  // fits.
  if (item.quarterTurns == 1 || item.quarterTurns == 3) std::swap(size.cx, size.cy);
  const RECT boxRect{kThumbBoxLeft, kThumbBoxTop, kThumbBoxLeft + box, kThumbBoxTop + box};
  // With 158 x 118 turned once in the large box, dx is 90 - 59 = 31 and dy is 105 - 79 = 26.
  const int dx = (boxRect.left + boxRect.right) / 2 - size.cx / 2;
  const int dy = (boxRect.top + boxRect.bottom) / 2 - size.cy / 2;
  item.thumbRect = {dx, dy, dx + size.cx, dy + size.cy};
}
