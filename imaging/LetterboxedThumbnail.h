#pragma once

// Cameras following DCF store a 160 × 120 Exif thumbnail whatever the frame: a 3:2 picture
// lies in it between black bars. What lies between the bars is the picture's own thumbnail.

#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

// The part of `thumbnail` between black bars (above and below, or left and right) when that
// part has the shape of a `picture`-sized frame, to within two pixels; nullopt when the
// thumbnail has no such bars (it shows the frame whole, or another frame).
std::optional<QRect> FrameBetweenBlackBars(const QImage& thumbnail, QSize picture);
