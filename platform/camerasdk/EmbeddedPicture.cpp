/*
 * Reports the size a picture claims and decodes it to a wanted size, from bytes in memory or from
 * a file. Each entry point checks its input before building a Qt reader, and all of them go
 * through ClaimedSize, so decoding refuses the same claims as a size query.
 */
#include "platform/camerasdk/EmbeddedPicture.h"

#include "platform/base/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace camerasdk {

namespace {

std::optional<QSize> ClaimedSize(QImageReader& reader) {
  const QSize size = reader.size();
  // Qt gives an invalid size when it cannot tell one, so such a picture is never decoded.
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  // Widened before multiplying: 50000 × 50000 is 2.5 billion, which would overflow a 32-bit int.
  if (int64_t(size.width()) * size.height() > kMaxPicturePixels) return std::nullopt;
  return size;
}

QImage Decode(QImageReader& reader, QSize size) {
  if (!ClaimedSize(reader) || size.isEmpty()) return {};
  // Has to be set before read() to take effect.
  reader.setScaledSize(size);
  QImage picture = reader.read();
  if (picture.isNull()) return {};
  // Proportions are not kept: 4000 × 3000 asked for at 100 × 100 comes out squashed.
  if (picture.size() != size) picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return picture.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

std::optional<QSize> EncodedPictureSize(const QByteArray& encoded) {
  if (!jpeg_segments::WithinBudget(encoded)) return std::nullopt;
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return ClaimedSize(reader);
}

// The picture file is opened as every engine opens one (platform/base/PictureFile.h): a FIFO,
// device or folder, or a JPEG past the segment budget, leaves `file` closed; Qt reads the
// checked descriptor, never the path.
std::optional<QSize> PictureFileSize(const QString& path) {
  QFile file;
  if (!picture_file::OpenInto(file, path)) return std::nullopt;
  QImageReader reader(&file);
  return ClaimedSize(reader);
}

QImage DecodeEncodedPicture(const QByteArray& encoded, QSize size) {
  if (!jpeg_segments::WithinBudget(encoded)) return {};
  QBuffer buffer;
  buffer.setData(encoded);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return Decode(reader, size);
}

QImage DecodePictureFile(const QString& path, QSize size) {
  QFile file;
  // The order matters: handle() is valid only once OpenInto has succeeded.
  if (!picture_file::OpenInto(file, path) ||
      !jpeg_segments::WithinBudget(file.handle(), jpeg_segments::Reach::WholeStream))
    return {};
  QImageReader reader(&file);
  return Decode(reader, size);
}

}  // namespace camerasdk
