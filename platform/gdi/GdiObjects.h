#pragma once

// The drawing objects a memory device context selects: bitmaps (32-bit DIB sections), pens,
// brushes and regions, with GDI's constants.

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
// addressed like GDI's bottom-up DIB sections by (x, y) from the top-left corner.
class GdiBitmap {
 public:
  explicit GdiBitmap(QImage pixels) : pixels_(std::move(pixels)) {}
  QImage& Pixels() { return pixels_; }
  const QImage& Pixels() const { return pixels_; }
  int Width() const { return pixels_.width(); }
  int Height() const { return pixels_.height(); }

 private:
  QImage pixels_;
};

// A 32-bit DIB section of width × height pixels filled with black, or null when the size is
// not positive or the memory cannot be had.
std::shared_ptr<GdiBitmap> CreateDibSection32(int width, int height);
