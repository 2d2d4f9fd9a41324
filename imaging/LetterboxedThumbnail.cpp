#include "imaging/LetterboxedThumbnail.h"

#include <cstdlib>

namespace {

// Bars are black as the camera's encoder leaves them: a little ringing, never a picture's
// dark shadows in every pixel of a row.
constexpr int kBarLevel = 24;
// The frame's side may differ from the picture's shape by JPEG's ringing at the bars' edges.
constexpr int kShapeTolerance = 2;

bool IsBar(const QImage& image, int first, int count, bool rows) {
  for (int line = first; line < first + count; ++line) {
    const int length = rows ? image.width() : image.height();
    for (int along = 0; along < length; ++along) {
      const QRgb pixel = rows ? image.pixel(along, line) : image.pixel(line, along);
      if (qRed(pixel) > kBarLevel || qGreen(pixel) > kBarLevel || qBlue(pixel) > kBarLevel) return false;
    }
  }
  return true;
}

// The frame centred across `side` pixels whose bars are `frame` pixels apart, cropping the
// expected frame out of the black lines found at both ends.
std::optional<std::pair<int, int>> FrameAcross(const QImage& image, int side, int frame, bool rows) {
  const int bars = side - frame;
  if (bars < 2 || frame <= 0) return std::nullopt;
  const int before = bars / 2, after = bars - before;
  // The lines next to the frame may carry its ringing: only those further out must be black.
  const int solidBefore = std::max(1, before - kShapeTolerance), solidAfter = std::max(1, after - kShapeTolerance);
  if (!IsBar(image, 0, solidBefore, rows) || !IsBar(image, side - solidAfter, solidAfter, rows)) return std::nullopt;
  // The first and last lines of the frame itself show the picture, not a bar.
  if (IsBar(image, before + kShapeTolerance, 1, rows) || IsBar(image, side - after - 1 - kShapeTolerance, 1, rows))
    return std::nullopt;
  return std::make_pair(before, frame);
}

}  // namespace

std::optional<QRect> FrameBetweenBlackBars(const QImage& thumbnail, QSize picture) {
  if (thumbnail.isNull() || picture.isEmpty()) return std::nullopt;
  const int64_t width = thumbnail.width(), height = thumbnail.height();
  if (width * picture.height() > height * picture.width()) {
    // A taller frame than the thumbnail: bars at the left and right.
    const int frame = int((height * picture.width() + picture.height() / 2) / picture.height());
    const auto across = FrameAcross(thumbnail, int(width), frame, false);
    if (!across) return std::nullopt;
    return QRect(across->first, 0, across->second, int(height));
  }
  const int frame = int((width * picture.height() + picture.width() / 2) / picture.width());
  const auto down = FrameAcross(thumbnail, int(height), frame, true);
  if (!down) return std::nullopt;
  return QRect(0, down->first, int(width), down->second);
}
