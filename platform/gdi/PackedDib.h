#pragma once

// A packed device-independent bitmap: one block holding a 40-byte BITMAPINFOHEADER, an
// optional colour table and the pixel rows, bottom row first, each padded to 4 bytes. The
// image correction step and the second imaging engine exchange pictures in this form.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 24;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

class PackedDib {
 public:
  // A 24-bit bottom-up DIB with every pixel byte 0; null for a non-positive size or when the
  // memory cannot be had.
  static std::unique_ptr<PackedDib> Create24(int width, int height);
  // The picture as a 24-bit DIB (B, G, R bytes); null when it cannot be made.
  static std::unique_ptr<PackedDib> FromImage(const QImage& picture);

  // Bytes of one stored row. Worked out in 64 bits: a width read from a file can make
  // width × bits overflow 32; Create24 refuses any DIB whose rows do not fit.
  static int64_t RowBytes(int width, int bitCount) { return ((int64_t(width) * bitCount + 31) / 32) * 4; }

  const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(block_.constData()); }
  int Width() const { return Header().biWidth; }
  int Height() const { return Header().biHeight; }
  int BitCount() const { return Header().biBitCount; }
  int Stride() const { return int(RowBytes(Width(), BitCount())); }
  // Where the rows start: after the header and, for 8 bits or fewer, the colour table.
  int PixelOffset() const;
  // Row `index` counted from the bottom of the picture, as stored.
  uint8_t* StoredRow(int index);
  const uint8_t* StoredRow(int index) const;
  const QByteArray& Bytes() const { return block_; }

  // The picture as an RGB32 image (24-bit DIBs only; a null image otherwise).
  QImage ToImage() const;

 private:
  explicit PackedDib(QByteArray block) : block_(std::move(block)) {}
  QByteArray block_;
};
