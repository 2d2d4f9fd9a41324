#pragma once

// Logical pixels and the device pixels of a high-density screen that hold them.

#include <QRect>

#include <cmath>

// Device pixels for a logical coordinate at `ratio`: edges are rounded, so rectangles that
// meet at 1x still meet, without gap or overlap, at any ratio.
inline int DevicePixels(int logical, qreal ratio) { return ratio == 1 ? logical : int(std::lround(logical * ratio)); }

inline QRect DeviceRect(const QRect& logical, qreal ratio) {
  const int left = DevicePixels(logical.left(), ratio), top = DevicePixels(logical.top(), ratio);
  return QRect(left, top, DevicePixels(logical.left() + logical.width(), ratio) - left,
               DevicePixels(logical.top() + logical.height(), ratio) - top);
}
