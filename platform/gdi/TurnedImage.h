#pragma once

#include <QImage>
#include <QTransform>

// `image` turned clockwise by `quarterTurns` quarter turns: a turned copy, or the image itself
// when the turns come round to none.
inline QImage TurnedImage(const QImage& image, int quarterTurns) {
  return quarterTurns % 4 ? image.transformed(QTransform().rotate(90.0 * quarterTurns)) : image;
}
