#include "platform/gdiplus/EmbeddedThumbnail.h"

#include <QBuffer>
#include <QImageReader>

#include <exiv2/exiv2.hpp>

namespace {
// Cameras store 160 × 120 or so; anything claiming far more is not a thumbnail worth decoding.
constexpr int kLargestSide = 1024;

QByteArray ThumbnailBytes(const QString& path) {
  try {
    // A plain file reader: a path never makes the metadata library go to the network.
    Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(path.toStdString()));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file);
    if (!image.get()) return {};
    image->readMetadata();
    const Exiv2::DataBuf data = Exiv2::ExifThumbC(image->exifData()).copy();
    if (data.size_ <= 0) return {};
    return QByteArray(reinterpret_cast<const char*>(data.pData_), data.size_);
  } catch (const std::exception&) {
    return {};
  }
}
}  // namespace

QImage ReadEmbeddedThumbnail(const QString& path) {
  QByteArray bytes = ThumbnailBytes(path);
  if (bytes.isEmpty()) return {};
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kLargestSide || size.height() > kLargestSide) return {};
  return reader.read();
}
