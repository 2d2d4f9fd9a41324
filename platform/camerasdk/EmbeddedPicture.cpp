/*
 * Reads a picture's claimed size from its header and refuses it there, before pixel memory is
 * spent. Byte arrays and files differ only in how the reader is set up; both then share
 * ClaimedSize and Decode.
 */
#include "platform/camerasdk/EmbeddedPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace camerasdk {

namespace {

std::optional<QSize> ClaimedSize(QImageReader& reader) {
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  // The product is taken in 64 bits: 50,000 × 50,000 is 2.5 billion and would overflow an int.
  if (int64_t(size.width()) * size.height() > kMaxPicturePixels) return std::nullopt;
  return size;
}

QImage Decode(QImageReader& reader, QSize size) {
  if (!ClaimedSize(reader) || size.isEmpty()) return {};
  reader.setScaledSize(size);
  QImage picture = reader.read();
  if (picture.isNull()) return {};
  if (picture.size() != size) picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // RGB888 rows are padded to four bytes, so a 5-pixel row takes 16 bytes, not 15; step by
  // bytesPerLine.
  return picture.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

std::optional<QSize> EncodedPictureSize(const QByteArray& encoded) {
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return ClaimedSize(reader);
}

std::optional<QSize> PictureFileSize(const QString& path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  return ClaimedSize(reader);
}

QImage DecodeEncodedPicture(const QByteArray& encoded, QSize size) {
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return Decode(reader, size);
}

QImage DecodePictureFile(const QString& path, QSize size) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  return Decode(reader, size);
}

}  // namespace camerasdk
