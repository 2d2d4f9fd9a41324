#pragma once

// Where the preview puts its picture: the display size (three pixels per millimetre of the
// picture), the zoomed rectangle centred in the view, the rendering cache's size and the
// rectangles and corners of the turned copy to the window. Sums and products are worked out in
// 64 bits; results far outside any screen are held at ±2^30 so that later sums cannot overflow.

#include "platform/base/WinTypes.h"

#include <array>
#include <cstdint>

// Pixels a rendering cache may hold: a picture shown at three pixels per millimetre can be far
// larger than any screen (a 72-dpi photograph of 100 megapixels is over 4 metres wide).
inline constexpr int64_t kPreviewCachePixels = int64_t(32) << 20;

// (0, 0, width, height): imageRect in tenths of a millimetre × 0.3, truncated, at least 1 × 1;
// width and height exchanged for one or three quarter turns when `turned`.
RECT DisplayRect(const RECT& imageRect, int32_t quarterTurns, bool turned);

// The display rectangle at `zoomPercent`, its left/top rounded down and right/bottom up,
// centred (by integer halves) on `view`, then moved by `offset` (pan plus drag).
RECT ZoomedRect(const RECT& display, int zoomPercent, const RECT& view, POINT offset);

// The size of the bitmap a rendering goes into: the display size, scaled down evenly to be no
// larger than the picture's own pixels on either side (when `picture` is known) and within the
// cache budget; never below 1 × 1.
SIZE CacheSize(const RECT& display, SIZE picture = {});

RECT Intersect(const RECT& a, const RECT& b);

// The zoomed rectangle in the unturned coordinates of the intermediate bitmap of `visible`.
RECT ZoomedInBitmap(const RECT& zoomed, const RECT& visible, int32_t quarterTurns);

// Upper-left, upper-right and lower-left corners of the turned bitmap in the window.
std::array<POINT, 3> TurnedCorners(const RECT& visible, int32_t quarterTurns);
