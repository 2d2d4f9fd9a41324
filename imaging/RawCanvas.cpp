#include "imaging/RawCanvas.h"

#include <QTransform>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kMidGrey = 128;

bool IsQuarterTurn(int quarterTurns) { return quarterTurns >= 0 && quarterTurns <= 3; }

}  // namespace

RawCanvas::RawCanvas(int width, int height) {
  if (width <= 0 || height <= 0) return;
  pixels_ = QImage(width, height, QImage::Format_BGR888);
  if (pixels_.isNull() || pixels_.bytesPerLine() != 3 * width + RowPadding()) {
    pixels_ = QImage();
    return;
  }
  Fill(kMidGrey);
}

void RawCanvas::Fill(uint8_t byte) {
  if (IsValid()) memset(pixels_.bits(), byte, size_t(pixels_.sizeInBytes()));
}

void RawCanvas::CopyRgbRows(int width, int height, const uint8_t* rows) {
  if (!IsValid() || !rows) return;
  const int columns = std::min(width, Width());
  for (int y = 0; y < std::min(height, Height()); ++y) {
    const uint8_t* source = rows + size_t(y) * size_t(width) * 3;
    uint8_t* target = pixels_.scanLine(y);
    for (int x = 0; x < columns; ++x) {
      target[3 * x] = source[3 * x + 2];
      target[3 * x + 1] = source[3 * x + 1];
      target[3 * x + 2] = source[3 * x];
    }
  }
}

QImage RawCanvas::Turned(int quarterTurns) const {
  if (quarterTurns == 0) return pixels_;
  // Whole quarter turns are exact pixel rotations.
  return pixels_.transformed(QTransform().rotate(90.0 * quarterTurns));
}

bool RawCanvas::BlitRotated(DeviceContext& dc, int x, int y, int quarterTurns) const {
  if (!IsValid() || !IsQuarterTurn(quarterTurns)) return false;
  const QImage turned = Turned(quarterTurns);
  if (turned.isNull()) return false;
  const RECT whole{0, 0, turned.width(), turned.height()};
  dc.StretchImage(turned, whole, {x, y, x + turned.width(), y + turned.height()}, COLORONCOLOR);
  return true;
}

bool RawCanvas::StretchRotated(DeviceContext& dc, int left, int top, int right, int bottom, int quarterTurns) const {
  if (!IsValid() || !IsQuarterTurn(quarterTurns) || right <= left || bottom <= top) return false;
  const QImage turned = Turned(quarterTurns);
  if (turned.isNull()) return false;
  // Source and target are each split at their midpoints; each quadrant goes to its match.
  const int targetHalfWidth = (right - left) / 2, targetHalfHeight = (bottom - top) / 2;
  const int sourceHalfWidth = turned.width() / 2, sourceHalfHeight = turned.height() / 2;
  const int targetColumns[3] = {left, left + targetHalfWidth, right};
  const int targetRows[3] = {top, top + targetHalfHeight, bottom};
  const int sourceColumns[3] = {0, sourceHalfWidth, turned.width()};
  const int sourceRows[3] = {0, sourceHalfHeight, turned.height()};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const RECT source{sourceColumns[column], sourceRows[row], sourceColumns[column + 1], sourceRows[row + 1]};
      const RECT target{targetColumns[column], targetRows[row], targetColumns[column + 1], targetRows[row + 1]};
      if (source.IsEmpty() || target.IsEmpty()) continue;
      dc.StretchImage(turned, source, target, HALFTONE);
    }
  }
  return true;
}
