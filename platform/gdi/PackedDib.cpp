/*
 * Builds and reads bitmaps held in one byte block, header first and then pixel rows from the
 * bottom up. Create24 lays out a zeroed block, FromImage fills it and ToImage reads it back. Both
 * conversions find rows through StoredRow, which needs the header already in the block.
 */
#include "platform/gdi/PackedDib.h"

#include <cstring>
#include <limits>
#include <new>

std::unique_ptr<PackedDib> PackedDib::Create24(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // A 3-pixel row is 9 bytes padded to 12, so 3 × 2 pixels take 24 + 40 = 64 bytes.
  const qint64 size = RowBytes(width, 24) * height + qint64(sizeof(BITMAPINFOHEADER));
  if (size > std::numeric_limits<int32_t>::max()) return nullptr;
  QByteArray block;
  try {
    block = QByteArray(qsizetype(size), '\0');
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (block.size() != size) return nullptr;
  BITMAPINFOHEADER header;
  header.biWidth = width;
  header.biHeight = height;
  std::memcpy(block.data(), &header, sizeof header);
  return std::unique_ptr<PackedDib>(new PackedDib(std::move(block)));
}

std::unique_ptr<PackedDib> PackedDib::FromImage(const QImage& picture) {
  const QImage source = picture.convertToFormat(QImage::Format_RGB32);
  auto dib = Create24(source.width(), source.height());
  // A null picture is 0 × 0, which Create24 refuses.
  if (!dib) return nullptr;
  for (int y = 0; y < source.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    // The top image row goes into the last stored row; padding bytes keep their zeros.
    uint8_t* out = dib->StoredRow(source.height() - 1 - y);
    for (int x = 0; x < source.width(); ++x) {
      *out++ = uint8_t(qBlue(pixels[x]));
      *out++ = uint8_t(qGreen(pixels[x]));
      *out++ = uint8_t(qRed(pixels[x]));
    }
  }
  return dib;
}

int PackedDib::PixelOffset() const {
  // Table entries take 4 bytes each: with a 40-byte header, 8 bits give 40 + 4 × 256 = 1064.
  const int colours = BitCount() <= 8 ? (1 << BitCount()) : 0;
  return int(Header().biSize) + 4 * colours;
}

uint8_t* PackedDib::StoredRow(int index) {
  return reinterpret_cast<uint8_t*>(block_.data()) + PixelOffset() + qsizetype(index) * Stride();
}

const uint8_t* PackedDib::StoredRow(int index) const {
  return reinterpret_cast<const uint8_t*>(block_.constData()) + PixelOffset() + qsizetype(index) * Stride();
}

QImage PackedDib::ToImage() const {
  if (BitCount() != 24) return {};
  QImage picture(Width(), Height(), QImage::Format_RGB32);
  if (picture.isNull()) return {};
  for (int y = 0; y < Height(); ++y) {
    const uint8_t* in = StoredRow(Height() - 1 - y);
    auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < Width(); ++x, in += 3) pixels[x] = qRgb(in[2], in[1], in[0]);
  }
  return picture;
}
