/*
 * Holds a picture in memory as B, G, R rows and paints it, turned or mirrored, onto a device
 * context. A canvas gets its memory at construction, is filled by a renderer through Rows() or by
 * CopyRgbRows, may have its colours converted in place, and is then drawn by BlitRotated or
 * StretchRotated. Both draw from the image Turned returns and leave the canvas unchanged. A failed
 * allocation leaves a null image, which filling, copying and drawing test for first.
 */
#include "imaging/RawCanvas.h"

#include "platform/colour/ColourTransform.h"

#include <QTransform>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsQuarterTurn(int quarterTurns) { return quarterTurns >= 0 && quarterTurns <= 3; }

// The `source` part of the B, G, R `picture` shrunk to width × height in one pass over its rows:
// each pixel is the mean of the part's pixels whose centres fall inside it.
QImage Shrunk(const QImage& picture, const RECT& source, int width, int height) {
  QImage shrunk(width, height, QImage::Format_RGB32);
  if (shrunk.isNull()) return shrunk;
  // Entry x is where target column x starts and column x - 1 ends. Shrinking 10 columns to 4 gives
  // 0, 2, 5, 7, 10, so the target pixels take 2, 3, 2 and 3 columns and each source column counts
  // once. The 64-bit product keeps large pictures from overflowing.
  std::vector<int> columnEnds(size_t(width) + 1);
  for (int x = 0; x <= width; ++x) columnEnds[x] = source.left + int(int64_t(x) * source.Width() / width);
  // One row of B, G, R totals, reused for each target row, so the source is read in row order and
  // the extra memory grows with the width alone.
  std::vector<uint64_t> sums(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    const int top = source.top + int(int64_t(y) * source.Height() / height);
    const int bottom = source.top + int(int64_t(y + 1) * source.Height() / height);
    std::fill(sums.begin(), sums.end(), 0);
    for (int row = top; row < bottom; ++row) {
      const uint8_t* pixel = picture.constScanLine(row) + 3 * size_t(columnEnds[0]);
      for (int x = 0; x < width; ++x) {
        uint64_t* sum = &sums[3 * size_t(x)];
        for (int column = columnEnds[x]; column < columnEnds[x + 1]; ++column, pixel += 3) {
          sum[0] += pixel[0];
          sum[1] += pixel[1];
          sum[2] += pixel[2];
        }
      }
    }
    auto* target = reinterpret_cast<QRgb*>(shrunk.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // At least 1, because QuadrantFor comes here just when neither target side exceeds its
      // source side. An enlarged side would leave some spans empty and divide by 0.
      const uint64_t count = uint64_t(bottom - top) * uint64_t(columnEnds[x + 1] - columnEnds[x]);
      const uint64_t* sum = &sums[3 * size_t(x)];
      // Adding half the count rounds to the nearest value: a total of 5 over 2 pixels gives 3, not
      // 2.
      const auto mean = [count](uint64_t total) { return int((total + count / 2) / count); };
      target[x] = qRgb(mean(sum[2]), mean(sum[1]), mean(sum[0]));
    }
  }
  return shrunk;
}

// The `source` part of the B, G, R `picture` for the `target` rectangle, a picture of its own:
// shrunk here when it shrinks, else copied for the device to stretch.
QImage QuadrantFor(const QImage& picture, const RECT& source, const RECT& target) {
  // Both sides must shrink or stay equal; if one grows, the device does the whole scaling.
  const bool shrinks = target.Width() <= source.Width() && target.Height() <= source.Height();
  if (shrinks) return Shrunk(picture, source, target.Width(), target.Height());
  return picture.copy(source.left, source.top, source.Width(), source.Height());
}

}  // namespace

RawCanvas::RawCanvas(int width, int height) {
  if (Allocate(width, height)) Fill(kMidGrey);
}

RawCanvas RawCanvas::ForRendering(int width, int height) {
  RawCanvas canvas;
  if (canvas.Allocate(width, height)) canvas.FillPadding(kMidGrey);
  return canvas;
}

bool RawCanvas::Allocate(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  pixels_ = QImage(width, height, QImage::Format_BGR888);
  // A row must be exactly its pixels plus `width` modulo 4 bytes: 5 pixels take 15 + 1 = 16 bytes,
  // 6 take 18 + 2 = 20. Any other stride is refused, because FillPadding computes the end of a row
  // from these numbers.
  if (!pixels_.isNull() && pixels_.bytesPerLine() == 3 * width + RowPadding()) return true;
  pixels_ = QImage();
  return false;
}

void RawCanvas::ConvertColours(const IccProfile& from, const IccProfile& to) {
  if (from == to) return;
  const auto transform = ColourTransform::Between(from, PixelLayout::Bgr8, to, PixelLayout::Bgr8);
  // Source and target are the same rows, so the conversion is done in place. When no transform can
  // be made the pixels keep their colours.
  if (transform) transform->ApplyRows(Rows(), RowBytes(), Rows(), RowBytes(), Width(), Height());
}

void RawCanvas::Fill(uint8_t byte) {
  if (IsValid()) memset(pixels_.bits(), byte, size_t(pixels_.sizeInBytes()));
}

void RawCanvas::FillPadding(uint8_t byte) {
  if (RowPadding() == 0) return;
  for (int y = 0; y < Height(); ++y) memset(pixels_.scanLine(y) + 3 * Width(), byte, size_t(RowPadding()));
}

void RawCanvas::CopyRgbRows(int width, int height, const uint8_t* rows) {
  if (!IsValid() || !rows) return;
  const int columns = std::min(width, Width());
  for (int y = 0; y < std::min(height, Height()); ++y) {
    // The step is the source's own `width`, not the clipped `columns`; otherwise each row of a
    // wider source would start inside the one before.
    const uint8_t* source = rows + size_t(y) * size_t(width) * 3;
    uint8_t* target = pixels_.scanLine(y);
    for (int x = 0; x < columns; ++x) {
      target[3 * x] = source[3 * x + 2];
      target[3 * x + 1] = source[3 * x + 1];
      target[3 * x + 2] = source[3 * x];
    }
  }
}

QImage RawCanvas::Turned(PictureTransform transform) const {
  // The conversion below also guards Shrunk, which steps three bytes per pixel and would misread
  // any other format.
  if (transform.IsIdentity()) return pixels_;
  // Whole quarter turns and mirrors are exact pixel moves; the copy keeps the B, G, R rows.
  return TurnedImage(pixels_, transform).convertToFormat(QImage::Format_BGR888);
}

bool RawCanvas::BlitRotated(DeviceContext& dc, int x, int y, PictureTransform transform) const {
  if (!IsValid() || !IsQuarterTurn(transform.quarterTurns)) return false;
  const QImage turned = Turned(transform);
  if (turned.isNull()) return false;
  const RECT whole{0, 0, turned.width(), turned.height()};
  // Source and target have equal sizes, so nothing is resampled. After an odd number of turns the
  // width and height are those of the turned image, not the canvas.
  dc.StretchImage(turned, whole, {x, y, x + turned.width(), y + turned.height()}, COLORONCOLOR);
  return true;
}

bool RawCanvas::StretchRotated(DeviceContext& dc, int left, int top, int right, int bottom,
                               PictureTransform transform) const {
  if (!IsValid() || !IsQuarterTurn(transform.quarterTurns) || right <= left || bottom <= top) return false;
  const QImage turned = Turned(transform);
  if (turned.isNull()) return false;
  const RECT whole{0, 0, turned.width(), turned.height()};
  // At its own size every quadrant would land on its own place: the canvas goes in one piece.
  if (right - left == turned.width() && bottom - top == turned.height()) {
    dc.StretchImage(turned, whole, {left, top, right, bottom}, HALFTONE);
    return true;
  }
  // Source and target are each split at their midpoints; each quadrant goes to its match.
  const int targetHalfWidth = (right - left) / 2, targetHalfHeight = (bottom - top) / 2;
  const int sourceHalfWidth = turned.width() / 2, sourceHalfHeight = turned.height() / 2;
  // Sharing the middle edge leaves no gap between quadrants. An odd pixel goes to the second half:
  // a target 101 wide splits into 50 and 51.
  const int targetColumns[3] = {left, left + targetHalfWidth, right};
  const int targetRows[3] = {top, top + targetHalfHeight, bottom};
  const int sourceColumns[3] = {0, sourceHalfWidth, turned.width()};
  const int sourceRows[3] = {0, sourceHalfHeight, turned.height()};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const RECT source{sourceColumns[column], sourceRows[row], sourceColumns[column + 1], sourceRows[row + 1]};
      const RECT target{targetColumns[column], targetRows[row], targetColumns[column + 1], targetRows[row + 1]};
      // A side of one pixel halves to 0 and makes an empty quadrant, which must not reach the
      // divisions in Shrunk.
      if (source.IsEmpty() || target.IsEmpty()) continue;
      const QImage quadrant = QuadrantFor(turned, source, target);
      // The quadrant is an image of its own, so its source rectangle starts at 0, 0 and not at its
      // place in the turned picture.
      dc.StretchImage(quadrant, {0, 0, quadrant.width(), quadrant.height()}, target, HALFTONE);
    }
  }
  return true;
}
