#pragma once

// Where a rendered page is printed on: the part that is not paper white.

#include <QImage>
#include <QRect>

namespace vprinter {

inline QRect InkBounds(const QImage& page) {
  QRect bounds;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 240) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

}  // namespace vprinter
