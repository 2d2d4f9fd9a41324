#pragma once

// The off-screen picture a RAW is rendered into: 24-bit B, G, R rows, top-down, each row of
// 3 × width bytes padded to a multiple of 4 (width modulo 4 bytes of padding). It starts mid
// grey and is drawn onto a device context turned by quarter turns.

#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <cstdint>

class RawCanvas {
 public:
  static constexpr uint8_t kMidGrey = 128;

  // Mid grey; not valid when the size is not positive or the memory cannot be had.
  RawCanvas(int width, int height);
  // A canvas whose pixels a renderer is about to write into its rows: only the padding starts
  // mid grey, so a large picture is not greyed first only to be covered. If the rendering
  // fails, Fill(kMidGrey) gives the canvas that copying nothing into a new one leaves.
  static RawCanvas ForRendering(int width, int height);

  bool IsValid() const { return !pixels_.isNull(); }
  int Width() const { return pixels_.width(); }
  int Height() const { return pixels_.height(); }
  int RowPadding() const { return Width() % 4; }
  const uint8_t* Row(int y) const { return pixels_.constScanLine(y); }
  uint8_t* Rows() { return pixels_.bits(); }
  size_t RowBytes() const { return size_t(pixels_.bytesPerLine()); }

  // Converts the pixels from the colours of `from` to those of `to` (nothing to do when they
  // are the same), so the canvas is drawn in the target's colours.
  void ConvertColours(const IccProfile& from, const IccProfile& to);
  // Every byte of every row, padding included.
  void Fill(uint8_t byte);
  // Packed R, G, B source rows of `width` pixels stored as B, G, R; what lies outside the
  // canvas is left out.
  void CopyRgbRows(int width, int height, const uint8_t* rows);
  // The canvas at (x, y) as `transform` shows it (0 … 3 quarter turns, mirrored or not), pixel
  // for pixel; any other number of turns draws nothing.
  bool BlitRotated(DeviceContext& dc, int x, int y, PictureTransform transform) const;
  // The canvas transformed and stretched into the rectangle, quadrant by quadrant.
  bool StretchRotated(DeviceContext& dc, int left, int top, int right, int bottom, PictureTransform transform) const;

 private:
  RawCanvas() = default;
  bool Allocate(int width, int height);
  void FillPadding(uint8_t byte);
  QImage Turned(PictureTransform transform) const;

  QImage pixels_;  // Format_BGR888: its rows are exactly the padded rows above
};
