/*
 * Runs PlgBlt once into a bitmap just large enough for the turned shape, then paints cells from
 * that bitmap. Update compares a key of pixels, source size and corners to decide whether there is
 * work to do. It also stores the offset that CopyInto adds to the cell's origin, so CopyInto
 * paints nothing until an Update has succeeded.
 */
#include "catalogue/TurnedThumbnail.h"

#include <algorithm>

namespace {

// The smallest rectangle holding the parallelogram of three corners and the fourth they imply.
QRect BoundsOf(const std::array<POINT, 3>& corners) {
  // Corners (80, 0), (80, 60) and (0, 0) imply (0, 60) as the fourth, so the bounds are 80 wide
  // and 60 high.
  const POINT fourth{corners[1].x + corners[2].x - corners[0].x, corners[1].y + corners[2].y - corners[0].y};
  const int left = std::min({corners[0].x, corners[1].x, corners[2].x, fourth.x});
  const int top = std::min({corners[0].y, corners[1].y, corners[2].y, fourth.y});
  const int right = std::max({corners[0].x, corners[1].x, corners[2].x, fourth.x});
  const int bottom = std::max({corners[0].y, corners[1].y, corners[2].y, fourth.y});
  return QRect(left, top, right - left, bottom - top);
}

// Whether the parallelogram is a rectangle along the axes, which PlgBlt paints whole.
bool IsUpright(const std::array<POINT, 3>& corners) {
  const bool edgeUpright = corners[1].x == corners[0].x || corners[1].y == corners[0].y;
  const bool sideUpright = corners[2].x == corners[0].x || corners[2].y == corners[0].y;
  return edgeUpright && sideUpright;
}


}  // namespace

void TurnedThumbnail::Update(const MemoryDC& source, SIZE sourceSize, const std::array<POINT, 3>& corners) {
  const QImage* pixels = source.Surface();
  const Origin origin{pixels ? pixels->cacheKey() : 0,
                      sourceSize.cx,
                      sourceSize.cy,
                      {corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y}};
  // A matching key is not enough: after Forget or a failed PlgBlt it still matches while turned_
  // is empty, and the copy must be made again.
  if (turned_ && origin == origin_) return;
  origin_ = origin;
  const QRect bounds = BoundsOf(corners);
  turned_ = std::make_unique<MemoryDC>();
  // An upright shape is painted whole and needs no transparency; a sheared one needs the alpha
  // format for the corners it leaves uncovered.
  turned_->SelectBitmap(IsUpright(corners) ? CreateDibSection32(bounds.width(), bounds.height(), source.Ratio())
                                           : CreateBitmap(bounds.width(), bounds.height(), source.Ratio(),
                                                          QImage::Format_ARGB32_Premultiplied, 0));
  std::array<POINT, 3> shifted = corners;
  // The bitmap begins at (0, 0): with bounds starting at x = -20, a corner at -20 moves to 0 and
  // offset_ keeps the -20 for CopyInto.
  for (POINT& corner : shifted) corner = {corner.x - bounds.left(), corner.y - bounds.top()};
  if (!turned_->PlgBlt(shifted.data(), source, 0, 0, sourceSize.cx, sourceSize.cy)) turned_.reset();
  offset_ = bounds.topLeft();
}

void TurnedThumbnail::CopyInto(MemoryDC& dc, POINT cellOrigin) const {
  const QImage* pixels = turned_ ? turned_->Surface() : nullptr;
  if (!pixels) return;
  const int x = cellOrigin.x + offset_.x(), y = cellOrigin.y + offset_.y();
  // The same size: no resampling; transparent pixels leave the cell's pixels as they are.
  const QRect size = turned_->Bounds();
  // The source rectangle counts the image's own pixels and the target uses the context's logical
  // size, which differ when the device-pixel ratio is not 1.
  dc.StretchImage(*pixels, {0, 0, pixels->width(), pixels->height()}, {x, y, x + size.width(), y + size.height()},
                  COLORONCOLOR);
}
