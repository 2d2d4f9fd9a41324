#include "platform/gdi/MemoryDC.h"

#include "platform/colour/DisplayProfile.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

MemoryDC::MemoryDC() : font_(QGuiApplication::font()) {}

std::shared_ptr<GdiBitmap> MemoryDC::SelectBitmap(std::shared_ptr<GdiBitmap> bitmap) {
  std::swap(bitmap, bitmap_);
  UpdateDeviceClip();
  return bitmap;
}

QRect MemoryDC::Bounds() const { return bitmap_ ? QRect(0, 0, bitmap_->Width(), bitmap_->Height()) : QRect(); }

QImage MemoryDC::ScreenImage() {
  QImage* surface = Surface();
  if (!surface) return {};
  QImage shared(surface->bits(), surface->width(), surface->height(), surface->bytesPerLine(), surface->format());
  shared.setDevicePixelRatio(Ratio());
  return shared;
}

QRect MemoryDC::ToDevice(const QRect& logical) const { return DeviceRect(logical, Ratio()); }

void MemoryDC::UpdateDeviceClip() {
  if (!clip_ || Ratio() == 1) {
    deviceClip_ = clip_;
    return;
  }
  QRegion device;
  for (const QRect& part : *clip_) device += ToDevice(part);
  deviceClip_ = device;
}

QImage* MemoryDC::Surface() { return bitmap_ ? &bitmap_->Pixels() : nullptr; }
const QImage* MemoryDC::Surface() const { return bitmap_ ? &bitmap_->Pixels() : nullptr; }

// A memory context answers for the screen it is compatible with.
IccProfile MemoryDC::OutputProfile() const { return ScreenProfile(); }

int MemoryDC::GetDeviceCaps(int index) const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize pixels = screen ? screen->geometry().size() : QSize(1920, 1080);
  const int dpi = 96;
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return pixels.width() * 254 / (dpi * 10);
    case VERTSIZE: return pixels.height() * 254 / (dpi * 10);
    case HORZRES: return pixels.width();
    case VERTRES: return pixels.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case RASTERCAPS: return 0x7E99;  // bitblt, bitmaps, DIBs, stretching, palette-free
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
  }
}

void MemoryDC::PreparePainter(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (deviceClip_) painter.setClipRegion(*deviceClip_);
}

// Whether replacing the surface's pixels by the image's is a plain copy of their bytes.
static bool CopiesAsIs(const QImage& image, const QImage& surface) {
  const QImage::Format format = image.format();
  return format == surface.format() &&
         (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) &&
         image.devicePixelRatio() == 1 && surface.devicePixelRatio() == 1;
}

void MemoryDC::DrawImageAt(const QImage& image, int x, int y, bool blendTransparency) {
  QImage* surface = Surface();
  if (!surface || image.isNull()) return;
  const bool replaces = !blendTransparency || !image.hasAlphaChannel();
  if (replaces && CopiesAsIs(image, *surface)) {
    CopyPixelsAt(image, x, y);
    return;
  }
  QPainter painter(surface);
  PreparePainter(painter);
  if (!blendTransparency || !image.hasAlphaChannel()) painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(x, y, image);
}

static QImage Resampled(const QImage& image, const RECT& source, int width, int height, int mode) {
  // The whole picture is used as it is: copying it would double the peak for a large one.
  const bool whole = source.left == 0 && source.top == 0 && source.Width() == image.width() &&
                     source.Height() == image.height();
  const QImage part = whole ? image : image.copy(source.left, source.top, source.Width(), source.Height());
  if (part.width() == width && part.height() == height) return part;
  const auto quality = mode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation;
  return part.scaled(width, height, Qt::IgnoreAspectRatio, quality);
}

void MemoryDC::StretchImage(const QImage& image, const RECT& source, const RECT& dest, StretchMode mode) {
  if (source.IsEmpty() || dest.IsEmpty()) return;
  const QRect to = ToDevice(QRect(dest.left, dest.top, dest.Width(), dest.Height()));
  DrawImageAt(Resampled(image, source, to.width(), to.height(), mode), to.left(), to.top(), true);
}

void MemoryDC::FillRect(const RECT& rect, QRgb colour) {
  if (rect.IsEmpty()) return;
  FillSolid(ToDevice(QRect(rect.left, rect.top, rect.Width(), rect.Height())), colour);
}

// 32-bit pixels a solid colour is written into as it is: opaque, 0xAARRGGBB.
static bool TakesOpaqueColourAsIs(const QImage& image) {
  const QImage::Format format = image.format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

// Calls `write` for each rectangle of `area` that lies in the clip region (none: everywhere).
template <typename Write>
static void ForEachClippedPart(const std::optional<QRegion>& clip, const QRect& area, const Write& write) {
  if (!clip) {
    if (!area.isEmpty()) write(area);
    return;
  }
  for (const QRect& part : *clip) {
    const QRect clipped = part.intersected(area);
    if (!clipped.isEmpty()) write(clipped);
  }
}

constexpr int kWideFill = 16;

// Frames, rules and cell fills are many small rectangles: writing their pixels directly costs far
// less than a painter for each, and sets exactly the pixels a painter's fill would.
void MemoryDC::FillSolid(const QRect& rect, QRgb colour) {
  QImage* surface = Surface();
  if (!surface) return;
  if (rect.isEmpty() || !TakesOpaqueColourAsIs(*surface)) {
    QPainter painter(surface);
    PreparePainter(painter);
    painter.fillRect(rect, QColor(colour));
    return;
  }
  const QRgb pixel = colour | 0xFF000000u;
  const QRect visible = rect.intersected(surface->rect());
  uchar* bits = surface->bits();
  const qsizetype rowBytes = surface->bytesPerLine();
  // Narrow parts (frame edges) are set pixel by pixel; in wide ones the first row is, and the
  // others are copies of it, which the C library does fast.
  const auto fill = [bits, rowBytes, pixel](const QRect& part) {
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * rowBytes) + part.left(); };
    if (part.width() < kWideFill) {
      for (int y = part.top(); y <= part.bottom(); ++y) std::fill_n(row(y), part.width(), pixel);
      return;
    }
    std::fill_n(row(part.top()), part.width(), pixel);
    const size_t length = size_t(part.width()) * sizeof(QRgb);
    for (int y = part.top() + 1; y <= part.bottom(); ++y) std::memcpy(row(y), row(part.top()), length);
  };
  ForEachClippedPart(deviceClip_, visible, fill);
}

// Thumbnails and captions are copied into the back buffer many times a redraw: row by row, under
// the clip region, the same bytes a painter's copy gives, without setting a painter up for each.
void MemoryDC::CopyPixelsAt(const QImage& image, int x, int y) {
  QImage* surface = Surface();
  const QRect target = QRect(QPoint(x, y), image.size()).intersected(surface->rect());
  uchar* bits = surface->bits();
  const qsizetype rowBytes = surface->bytesPerLine();
  const auto copy = [&](const QRect& part) {
    const size_t length = size_t(part.width()) * sizeof(QRgb);
    for (int row = part.top(); row <= part.bottom(); ++row) {
      const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(row - y)) + (part.left() - x);
      std::memcpy(reinterpret_cast<QRgb*>(bits + row * rowBytes) + part.left(), from, length);
    }
  };
  ForEachClippedPart(deviceClip_, target, copy);
}

Pen MemoryDC::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush MemoryDC::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
QFont MemoryDC::SelectFont(const QFont& font) { return std::exchange(font_, font); }
QRgb MemoryDC::SetTextColor(QRgb colour) { return std::exchange(textColour_, colour); }
int MemoryDC::SetBkMode(int mode) { return std::exchange(backgroundMode_, mode); }
int MemoryDC::SetStretchBltMode(int mode) { return std::exchange(stretchMode_, mode); }

void MemoryDC::Rectangle(int left, int top, int right, int bottom) {
  if (!Surface()) return;
  const bool outlined = pen_.style != PS_NULL;
  const int inset = outlined ? pen_.width : 0;
  if (!brush_.hollow) {
    const int shrink = outlined ? 0 : 1;  // the null pen leaves the right/bottom edge unpainted
    FillSolid(ToDevice(QRect(left + inset, top + inset, right - left - 2 * inset + (outlined ? 0 : -shrink),
                             bottom - top - 2 * inset + (outlined ? 0 : -shrink))),
              brush_.colour);
  }
  if (!outlined) return;
  for (int ring = 0; ring < pen_.width; ++ring) {
    const QRect edge(left + ring, top + ring, right - left - 2 * ring, bottom - top - 2 * ring);
    if (edge.width() <= 0 || edge.height() <= 0) break;
    FillSolid(ToDevice(QRect(edge.left(), edge.top(), edge.width(), 1)), pen_.colour);
    FillSolid(ToDevice(QRect(edge.left(), edge.bottom(), edge.width(), 1)), pen_.colour);
    FillSolid(ToDevice(QRect(edge.left(), edge.top(), 1, edge.height())), pen_.colour);
    FillSolid(ToDevice(QRect(edge.right(), edge.top(), 1, edge.height())), pen_.colour);
  }
}

void MemoryDC::MoveTo(int x, int y) { position_ = {x, y}; }

// Bresenham's line without its end point, as GDI draws one-pixel lines.
void MemoryDC::PlotLine(int x0, int y0, int x1, int y1) {
  // Straight lines (frames, rules, shadows) are one rectangle of the same pixels.
  if (y0 == y1 && x0 != x1) {
    FillSolid(ToDevice(QRect(x0 < x1 ? x0 : x1 + 1, y0, std::abs(x1 - x0), 1)), pen_.colour);
    return;
  }
  if (x0 == x1 && y0 != y1) {
    FillSolid(ToDevice(QRect(x0, y0 < y1 ? y0 : y1 + 1, 1, std::abs(y1 - y0))), pen_.colour);
    return;
  }
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (x0 != x1 || y0 != y1) {
    FillSolid(ToDevice(QRect(x0, y0, 1, 1)), pen_.colour);
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

void MemoryDC::LineTo(int x, int y) {
  QImage* surface = Surface();
  const POINT from = std::exchange(position_, POINT{x, y});
  if (!surface || pen_.style == PS_NULL) return;
  if (pen_.width <= 1) {
    PlotLine(from.x, from.y, x, y);
    return;
  }
  QPainter painter(surface);
  PreparePainter(painter);
  painter.scale(Ratio(), Ratio());
  painter.setPen(QPen(QColor(pen_.colour), pen_.width, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(from.x, from.y, x, y);
}

bool MemoryDC::BitBlt(int x, int y, int width, int height, const MemoryDC& source, int sourceX, int sourceY) {
  const QImage* pixels = source.Surface();
  if (!pixels || !Surface()) return false;
  const QRect to = ToDevice(QRect(x, y, width, height));
  if (source.Ratio() != Ratio()) {
    // A source made for another screen: resampled to this one's pixels.
    const QRect from = source.ToDevice(QRect(sourceX, sourceY, width, height));
    const RECT part{from.left(), from.top(), from.left() + from.width(), from.top() + from.height()};
    if (!from.isEmpty() && !to.isEmpty()) DrawImageAt(Resampled(*pixels, part, to.width(), to.height(), HALFTONE), to.x(), to.y());
    return true;
  }
  const QRect from(source.ToDevice(sourceX), source.ToDevice(sourceY), to.width(), to.height());
  if (!pixels->rect().contains(from)) {
    DrawImageAt(pixels->copy(from), to.x(), to.y());  // the part outside the source comes out black
    return true;
  }
  if (from == pixels->rect()) {
    DrawImageAt(*pixels, to.x(), to.y());
    return true;
  }
  QPainter painter(Surface());
  PreparePainter(painter);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(to.topLeft(), *pixels, from);
  return true;
}

bool MemoryDC::StretchBlt(int x, int y, int width, int height, const MemoryDC& source, int sourceX, int sourceY,
                          int sourceWidth, int sourceHeight) {
  const QImage* pixels = source.Surface();
  if (!pixels || !Surface() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;
  const QRect sourceRect = source.ToDevice(QRect(sourceX, sourceY, sourceWidth, sourceHeight));
  const QRect to = ToDevice(QRect(x, y, width, height));
  if (sourceRect.isEmpty() || to.isEmpty()) return true;
  // The direct enlargement reads the source rows in place, so it takes only a source rectangle
  // inside the picture; one reaching past it goes the resampling way, black outside.
  if (to.width() >= sourceRect.width() && to.height() >= sourceRect.height() && pixels->rect().contains(sourceRect)) {
    EnlargeInto(to, *pixels, sourceRect);
    return true;
  }
  const RECT from{sourceRect.left(), sourceRect.top(), sourceRect.left() + sourceRect.width(),
                  sourceRect.top() + sourceRect.height()};
  DrawImageAt(Resampled(*pixels, from, to.width(), to.height(), stretchMode_), to.x(), to.y());
  return true;
}

namespace {

// Where each target column or row of an enlargement samples its source: the two neighbours and
// the weight of the second (0 … 256), for pixel centres mapped onto pixel centres.
struct Sample {
  int first;
  int second;
  int weight;
};

std::vector<Sample> Samples(int targetStart, int targetCount, int destStart, int destLength, int sourceStart,
                            int sourceLength, bool smooth) {
  std::vector<Sample> samples(static_cast<size_t>(targetCount));
  const double step = double(sourceLength) / destLength;
  for (int i = 0; i < targetCount; ++i) {
    const double centre = (targetStart + i - destStart + 0.5) * step;
    if (!smooth) {
      const int nearest = std::min(int(centre), sourceLength - 1);
      samples[size_t(i)] = {sourceStart + nearest, sourceStart + nearest, 0};
      continue;
    }
    const double position = std::clamp(centre - 0.5, 0.0, double(sourceLength - 1));
    const int low = int(position);
    const int high = std::min(low + 1, sourceLength - 1);
    samples[size_t(i)] = {sourceStart + low, sourceStart + high, int((position - low) * 256 + 0.5)};
  }
  return samples;
}

// Red and blue are blended together in one word, green in another; take is 1 … 256.
inline QRgb Blend(QRgb a, QRgb b, uint32_t take) {
  const uint32_t keep = 256 - take;
  const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * take) >> 8) & 0xFF00FFu;
  const uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * take) >> 8) & 0x00FF00u;
  return 0xFF000000u | redBlue | green;
}

QRgb Mix(QRgb a, QRgb b, int weight) { return weight == 0 ? a : Blend(a, b, uint32_t(weight)); }

// One source row blended across at every target column, kept while the target rows still read
// it: an enlarged row pair serves several target rows, and each is blended across only once.
class RowsAcross {
 public:
  RowsAcross(const QImage& source, const std::vector<Sample>& columns) : source_(source), columns_(columns) {
    for (Row& row : rows_) row.pixels.resize(columns.size());
  }

  // Source row `sourceRow` across; the row `keep` (the other one a target row needs) stays.
  const QRgb* Across(int sourceRow, int keep) {
    for (const Row& row : rows_)
      if (row.source == sourceRow) return row.pixels.data();
    Row& row = rows_[0].source == keep ? rows_[1] : rows_[0];
    row.source = sourceRow;
    const auto* in = reinterpret_cast<const QRgb*>(source_.constScanLine(sourceRow));
    const size_t count = columns_.size();
    for (size_t x = 0; x < count; ++x) {
      const Sample& column = columns_[x];
      row.pixels[x] = Mix(in[column.first], in[column.second], column.weight);
    }
    return row.pixels.data();
  }

 private:
  struct Row {
    int source = -1;
    std::vector<QRgb> pixels;
  };
  const QImage& source_;
  const std::vector<Sample>& columns_;
  std::array<Row, 2> rows_;
};

// The rows across blended down, with one weight for the whole row.
void MixRows(const QRgb* upper, const QRgb* lower, int weight, QRgb* out, int count) {
  if (weight == 0) {
    std::memcpy(out, upper, size_t(count) * sizeof(QRgb));
    return;
  }
  for (int x = 0; x < count; ++x) out[x] = Blend(upper[x], lower[x], uint32_t(weight));
}

}  // namespace

// An enlarged picture may be far larger than the bitmap (a zoomed-in view): only the pixels that
// land inside the bitmap and the clip region are worked out, each the same wherever the
// destination lies. Each is its source row pair blended across, then the two blended down
// (nearest pixel: weights of 0, the first of each pair).
void MemoryDC::EnlargeInto(const QRect& dest, const QImage& source, const QRect& from) {
  QRect needed = dest.intersected(Surface()->rect());
  if (deviceClip_) needed = needed.intersected(deviceClip_->boundingRect());
  if (needed.isEmpty()) return;
  const QImage pixels = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  const bool smooth = stretchMode_ == HALFTONE;
  const std::vector<Sample> columns =
      Samples(needed.left(), needed.width(), dest.left(), dest.width(), from.left(), from.width(), smooth);
  const std::vector<Sample> rows =
      Samples(needed.top(), needed.height(), dest.top(), dest.height(), from.top(), from.height(), smooth);
  RowsAcross across(pixels, columns);
  // Inside a rectangular clip the rows go straight into the bitmap; a clip of several
  // rectangles takes them through a copy that keeps to it.
  QImage* surface = Surface();
  const bool direct = surface->format() == QImage::Format_RGB32 && (!deviceClip_ || deviceClip_->rectCount() == 1);
  QImage part = direct ? QImage() : QImage(needed.size(), QImage::Format_RGB32);
  const auto rowOut = [&](int y) {
    return direct ? reinterpret_cast<QRgb*>(surface->scanLine(needed.top() + y)) + needed.left()
                  : reinterpret_cast<QRgb*>(part.scanLine(y));
  };
  const int width = needed.width(), height = needed.height();
  for (int y = 0; y < height; ++y) {
    const Sample& row = rows[size_t(y)];
    const QRgb* upper = across.Across(row.first, row.second);
    const QRgb* lower = across.Across(row.second, row.first);
    MixRows(upper, lower, row.weight, rowOut(y), width);
  }
  if (!direct) DrawImageAt(part, needed.left(), needed.top());
}

bool MemoryDC::PlgBlt(const POINT logicalPoints[3], const MemoryDC& source, int logicalX, int logicalY,
                      int logicalWidth, int logicalHeight) {
  const QImage* pixels = source.Surface();
  if (!pixels || !Surface() || logicalWidth <= 0 || logicalHeight <= 0) return false;
  const POINT points[3] = {{ToDevice(logicalPoints[0].x), ToDevice(logicalPoints[0].y)},
                           {ToDevice(logicalPoints[1].x), ToDevice(logicalPoints[1].y)},
                           {ToDevice(logicalPoints[2].x), ToDevice(logicalPoints[2].y)}};
  const QRect from = source.ToDevice(QRect(logicalX, logicalY, logicalWidth, logicalHeight));
  const int sourceX = from.x(), sourceY = from.y(), sourceWidth = from.width(), sourceHeight = from.height();
  if (sourceWidth <= 0 || sourceHeight <= 0) return false;
  // The turn follows from where the source's top edge goes.
  const int edgeX = points[1].x - points[0].x, edgeY = points[1].y - points[0].y;
  const int sideX = points[2].x - points[0].x, sideY = points[2].y - points[0].y;
  if ((edgeX != 0 && edgeY != 0) || (sideX != 0 && sideY != 0))
    return MapOntoParallelogram(points, *pixels, QRect(sourceX, sourceY, sourceWidth, sourceHeight));
  QTransform turn;
  if (edgeY > 0 && edgeX == 0) turn.rotate(90);
  else if (edgeX < 0 && edgeY == 0) turn.rotate(180);
  else if (edgeY < 0 && edgeX == 0) turn.rotate(270);
  QImage turned = pixels->copy(sourceX, sourceY, sourceWidth, sourceHeight).transformed(turn);
  const POINT fourth{points[1].x + points[2].x - points[0].x, points[1].y + points[2].y - points[0].y};
  const int left = std::min({points[0].x, points[1].x, points[2].x, fourth.x});
  const int top = std::min({points[0].y, points[1].y, points[2].y, fourth.y});
  const int right = std::max({points[0].x, points[1].x, points[2].x, fourth.x});
  const int bottom = std::max({points[0].y, points[1].y, points[2].y, fourth.y});
  if (right - left != turned.width() || bottom - top != turned.height())
    turned = turned.scaled(right - left, bottom - top, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  DrawImageAt(turned, left, top);
  return true;
}

// Each target pixel whose centre falls inside the parallelogram takes the source pixel its
// centre maps back to (nearest pixel, no smoothing).
bool MemoryDC::MapOntoParallelogram(const POINT points[3], const QImage& source, const QRect& from) {
  const double ax = points[1].x - points[0].x, ay = points[1].y - points[0].y;  // source's top edge
  const double bx = points[2].x - points[0].x, by = points[2].y - points[0].y;  // source's left edge
  const double determinant = ax * by - ay * bx;
  if (determinant == 0) return false;
  const POINT fourth{points[1].x + points[2].x - points[0].x, points[1].y + points[2].y - points[0].y};
  const int left = std::min({points[0].x, points[1].x, points[2].x, fourth.x});
  const int top = std::min({points[0].y, points[1].y, points[2].y, fourth.y});
  const int right = std::max({points[0].x, points[1].x, points[2].x, fourth.x});
  const int bottom = std::max({points[0].y, points[1].y, points[2].y, fourth.y});
  const QRect bounds(left, top, right - left, bottom - top);
  QImage mapped(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  mapped.fill(Qt::transparent);
  // Opaque 32-bit pixels are already what the mapped image holds.
  const QImage pixels = source.format() == QImage::Format_RGB32
                            ? source
                            : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<const QRgb*> sourceRows(size_t(from.height()));
  for (int row = 0; row < from.height(); ++row)
    sourceRows[size_t(row)] = reinterpret_cast<const QRgb*>(pixels.constScanLine(from.top() + row)) + from.left();
  const int width = from.width(), height = from.height();
  // u and v (the place in the source, 0 … 1) change by a fixed step from one pixel to the next.
  const double stepU = by / determinant, stepV = -ay / determinant;
  const int mappedWidth = mapped.width();
  for (int y = 0; y < mapped.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(mapped.scanLine(y));
    const double px = bounds.left() + 0.5 - points[0].x, py = bounds.top() + y + 0.5 - points[0].y;
    double u = (px * by - py * bx) / determinant, v = (ax * py - ay * px) / determinant;
    for (int x = 0; x < mappedWidth; ++x, u += stepU, v += stepV) {
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      // u and v just below 1 may round up to the edge: stay on the last pixel.
      row[x] = sourceRows[size_t(std::min(int(v * height), height - 1))][std::min(int(u * width), width - 1)];
    }
  }
  QImage* surface = Surface();
  QPainter painter(surface);
  PreparePainter(painter);
  painter.drawImage(bounds.topLeft(), mapped);
  return true;
}

void MemoryDC::SelectClipRgn(const std::optional<QRegion>& region) {
  clip_ = region;
  UpdateDeviceClip();
}

int MemoryDC::ExtSelectClipRgn(const QRegion& region, int mode) {
  const QRegion current = clip_ ? *clip_ : QRegion(Bounds());
  switch (mode) {
    case RGN_AND: clip_ = current.intersected(region); break;
    case RGN_OR: clip_ = current.united(region); break;
    case RGN_XOR: clip_ = current.xored(region); break;
    case RGN_DIFF: clip_ = current.subtracted(region); break;
    case RGN_COPY: clip_ = region; break;
    default: return REGION_ERROR;
  }
  UpdateDeviceClip();
  if (clip_->isEmpty()) return NULLREGION;
  return clip_->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
