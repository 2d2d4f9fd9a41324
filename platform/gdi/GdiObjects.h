#pragma once

// The drawing objects a memory device context selects: bitmaps (32-bit DIB sections), pens,
// brushes and regions, with GDI's constants.

#include "platform/gdi/DevicePixels.h"

#include <QImage>
#include <QRgb>

#include <memory>

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum BackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum RegionMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// ExtSelectClipRgn answers.
enum RegionKind : int { REGION_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  QRgb colour = qRgb(0, 0, 0);
};

// A brush is a solid colour or nothing (the null brush of a hollow Rectangle).
struct Brush {
  bool hollow = false;
  QRgb colour = qRgb(255, 255, 255);
  static Brush Null() { return {true, 0}; }
  static Brush Solid(QRgb colour) { return {false, colour}; }
};

// A bitmap that a memory device context draws into: 32 bits per pixel, top-down in memory,
// addressed like GDI's bottom-up DIB sections by (x, y) from the top-left corner. On a
// high-density screen it holds `ratio` device pixels per logical pixel: Width and Height are
// logical, the pixels are the device's.
class GdiBitmap {
 public:
  GdiBitmap(QImage pixels, QSize logicalSize, qreal ratio)
      : pixels_(std::move(pixels)), logicalSize_(logicalSize), ratio_(ratio) {}
  explicit GdiBitmap(QImage pixels) : GdiBitmap(pixels, pixels.size(), 1) {}
  QImage& Pixels() { return pixels_; }
  const QImage& Pixels() const { return pixels_; }
  int Width() const { return logicalSize_.width(); }
  int Height() const { return logicalSize_.height(); }
  qreal Ratio() const { return ratio_; }

 private:
  QImage pixels_;
  QSize logicalSize_;
  qreal ratio_;
};


// A bitmap of width × height logical pixels at `ratio` device pixels each, of `format`, filled
// with `fill`; null when the size is not positive or the memory cannot be had.
std::shared_ptr<GdiBitmap> CreateBitmap(int width, int height, qreal ratio, QImage::Format format, QRgb fill);

// A 32-bit DIB section filled with black.
inline std::shared_ptr<GdiBitmap> CreateDibSection32(int width, int height, qreal ratio = 1) {
  return CreateBitmap(width, height, ratio, QImage::Format_RGB32, qRgb(0, 0, 0));
}
