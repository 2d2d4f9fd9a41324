#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

// How many pixels of `image` lie within a JPEG's rounding of `colour` (the sum of the channel
// differences below `tolerance`): the way to find a picture's thumbnail among what was drawn.
inline int PixelsNear(const QImage& image, QColor colour, int tolerance = 30) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      const int distance = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                           std::abs(pixel.blue() - colour.blue());
      if (distance < tolerance) ++count;
    }
  }
  return count;
}
