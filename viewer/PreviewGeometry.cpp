/*
 * Integer rectangle arithmetic that takes a picture from its physical size to its place in the
 * window. DisplayRect feeds both ZoomedRect, which places the picture, and CacheSize, which sizes
 * its rendering. ZoomedInBitmap and TurnedCorners are a pair: they need the same visible rectangle
 * and turn count, because one lays the picture out unturned and the other turns the result into
 * the window.
 */
#include "viewer/PreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kCoordinateLimit = int64_t(1) << 30;

// Clamps before narrowing, so a value beyond 32 bits stops at the limit instead of wrapping.
int32_t Held(int64_t value) { return int32_t(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)); }

// Division drops the fraction, so a remainder moves the edge one further: 101 at 33 percent gives
// 3333, then 33, then 34. A coordinate of 0 stays 0.
int64_t Scaled(int64_t coordinate, int zoomPercent, bool roundUp) {
  const int64_t product = coordinate * zoomPercent;
  int64_t value = product / 100;
  if (product % 100 != 0) value += roundUp ? 1 : -1;
  return value;
}

int64_t Centre(int64_t low, int64_t high) { return (low + high) / 2; }

}  // namespace

RECT DisplayRect(const RECT& imageRect, int32_t quarterTurns, bool turned) {
  const int64_t width = std::max<int64_t>(1, int64_t(imageRect.right * 0.3));
  const int64_t height = std::max<int64_t>(1, int64_t(imageRect.bottom * 0.3));
  // Rendering passes false for turned, so a cache keeps its shape whatever the turn.
  const bool exchange = turned && (quarterTurns == 1 || quarterTurns == 3);
  return {0, 0, Held(exchange ? height : width), Held(exchange ? width : height)};
}

RECT ZoomedRect(const RECT& display, int zoomPercent, const RECT& view, POINT offset) {
  const int64_t left = Scaled(display.left, zoomPercent, false), top = Scaled(display.top, zoomPercent, false);
  const int64_t right = Scaled(display.right, zoomPercent, true), bottom = Scaled(display.bottom, zoomPercent, true);
  // Both edges get the same shift, so view and offset don't affect the size. A width of 150 in a
  // view from 0 to 801 moves by 400 - 75 = 325.
  const int64_t dx = Centre(view.left, view.right) - Centre(left, right) + offset.x;
  const int64_t dy = Centre(view.top, view.bottom) - Centre(top, bottom) + offset.y;
  return {Held(left + dx), Held(top + dy), Held(right + dx), Held(bottom + dy)};
}

SIZE CacheSize(const RECT& display, SIZE picture) {
  int64_t width = std::max(1, display.Width()), height = std::max(1, display.Height());
  // More pixels than the picture has would only repeat its own: a small picture at a low
  // resolution is shown several metres wide.
  if (picture.cx > 0 && picture.cy > 0 && (width > picture.cx || height > picture.cy)) {
    // The smaller ratio keeps the proportions: 3000 x 2000 for a picture of 1500 x 1200 scales by
    // 0.5 to 1500 x 1000.
    const double scale = std::min(double(picture.cx) / double(width), double(picture.cy) / double(height));
    width = std::clamp<int64_t>(std::llround(double(width) * scale), 1, picture.cx);
    height = std::clamp<int64_t>(std::llround(double(height) * scale), 1, picture.cy);
  }
  if (width * height <= kPreviewCachePixels) return {int32_t(width), int32_t(height)};
  // The square root shares the reduction between both sides: 8192 x 8192 is twice the budget and
  // becomes 5792 x 5792.
  const double scale = std::sqrt(double(kPreviewCachePixels) / double(width * height));
  int64_t cacheWidth = std::max<int64_t>(1, int64_t(width * scale));
  int64_t cacheHeight = std::max<int64_t>(1, int64_t(height * scale));
  // A thread-thin picture keeps its one pixel across and loses length instead.
  if (cacheWidth * cacheHeight > kPreviewCachePixels) {
    if (cacheHeight == 1) cacheWidth = kPreviewCachePixels;
    if (cacheWidth == 1) cacheHeight = kPreviewCachePixels;
  }
  return {int32_t(cacheWidth), int32_t(cacheHeight)};
}

RECT Intersect(const RECT& a, const RECT& b) {
  const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  // Rectangles that don't overlap give all zeros, never a negative width or height.
  return both.IsEmpty() ? RECT{} : both;
}

RECT ZoomedInBitmap(const RECT& z, const RECT& vis, int32_t quarterTurns) {
  const auto in = [](int64_t l, int64_t t, int64_t r, int64_t b) { return RECT{Held(l), Held(t), Held(r), Held(b)}; };
  switch (quarterTurns) {
    // After one turn the bitmap's x runs down the window and its y runs leftwards from the right
    // edge. With visible (0, 0, 100, 50), zoomed (-20, -10, 120, 60) becomes (-10, -20, 60, 120).
    case 1: return in(int64_t(z.top) - vis.top, int64_t(vis.right) - z.right, int64_t(z.bottom) - vis.top,
                      int64_t(vis.right) - z.left);
    case 2: return in(int64_t(vis.right) - z.right, int64_t(vis.bottom) - z.bottom, int64_t(vis.right) - z.left,
                      int64_t(vis.bottom) - z.top);
    case 3: return in(int64_t(vis.bottom) - z.bottom, int64_t(z.left) - vis.left, int64_t(vis.bottom) - z.top,
                      int64_t(z.right) - vis.left);
    default: return in(int64_t(z.left) - vis.left, int64_t(z.top) - vis.top, int64_t(z.right) - vis.left,
                       int64_t(z.bottom) - vis.top);
  }
}

std::array<POINT, 3> TurnedCorners(const RECT& vis, int32_t quarterTurns) {
  switch (quarterTurns) {
    // The bitmap's top edge runs down the window's right side, a clockwise quarter turn.
    case 1: return {{{vis.right, vis.top}, {vis.right, vis.bottom}, {vis.left, vis.top}}};
    // The half turn's corners are the visible rectangle's own: a pixel further out would stretch
    // the picture by a pixel and cut off its first row and column.
    case 2: return {{{vis.right, vis.bottom}, {vis.left, vis.bottom}, {vis.right, vis.top}}};
    case 3: return {{{vis.left, vis.bottom}, {vis.left, vis.top}, {vis.right, vis.bottom}}};
    default: return {{{vis.left, vis.top}, {vis.right, vis.top}, {vis.left, vis.bottom}}};
  }
}
