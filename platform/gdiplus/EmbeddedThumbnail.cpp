#include "platform/gdiplus/EmbeddedThumbnail.h"

#include "platform/base/JpegSegments.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Cameras store 160 × 120 or so; anything claiming far more is not a thumbnail worth decoding.
constexpr int kLargestSide = 1024;
}  // namespace

QImage DecodeEmbeddedThumbnail(QByteArray jpeg) {
  if (jpeg.isEmpty() || !jpeg_segments::WithinBudget(jpeg)) return {};
  QBuffer buffer(&jpeg);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kLargestSide || size.height() > kLargestSide) return {};
  return reader.read();
}
