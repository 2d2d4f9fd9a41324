/*
 * Reads strip-based RGB or grey TIFF pages with 8 or 16 bits per sample into an 8-bit picture.
 * Rows are converted one at a time, so a 16-bit page is never held whole at its full depth. The
 * result has three outcomes: no value when the page can't be opened or its layout isn't handled, a
 * null image when a handled page is over budget or fails to read, and otherwise the picture.
 */
#include "platform/gdiplus/EightBitTiff.h"

#include "platform/base/DecodeBudget.h"
#include "platform/gdiplus/TiffPage.h"


#include <sys/stat.h>

#include <vector>

namespace {

struct StripLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerSample = 8;
  uint16_t samples = 1;  // 3 RGB, 1 grey
};

std::optional<StripLayout> StripLayoutOf(TIFF* tiff) {
  StripLayout layout;
  uint16_t photometric = 0, planar = PLANARCONFIG_CONTIG;
  // Tiled pages are turned away because TIFFReadScanline works only on strips.
  if (TIFFIsTiled(tiff) || !TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
    return std::nullopt;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  const bool rgb = photometric == PHOTOMETRIC_RGB && layout.samples == 3;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK && layout.samples == 1;
  if (!(rgb || grey) || planar != PLANARCONFIG_CONTIG || (layout.bitsPerSample != 8 && layout.bitsPerSample != 16))
    return std::nullopt;
  return layout;
}

int64_t FileBytes(TIFF* tiff) {
  struct stat entry {};
  return fstat(TIFFFileno(tiff), &entry) == 0 ? int64_t(entry.st_size) : 0;
}

// The nearest 8-bit value (sample / 257), rounded as Qt rounds its own 16-bit pictures to 8 bits.
uint8_t EightBits(uint8_t sample) { return sample; }
// Subtracting the high byte keeps the top in range: 65535 gives (65535 - 255 + 128) >> 8 = 255,
// where adding 128 alone would give 256 and wrap to 0. Near a midpoint, 384 gives 1 and 386 gives
// 2.
uint8_t EightBits(uint16_t sample) { return uint8_t((sample - (sample >> 8) + 0x80u) >> 8); }

// One row of samples into one row of the picture: RGB32 for RGB, 8-bit grey for grey.
template <typename Sample>
void ToEightBits(const void* row, uint32_t width, uint16_t samples, uchar* out) {
  const auto* sample = static_cast<const Sample*>(row);
  if (samples == 1) {
    for (uint32_t x = 0; x < width; ++x) out[x] = EightBits(sample[x]);
    return;
  }
  auto* pixels = reinterpret_cast<QRgb*>(out);
  for (uint32_t x = 0; x < width; ++x, sample += samples)
    pixels[x] = qRgb(EightBits(sample[0]), EightBits(sample[1]), EightBits(sample[2]));
}

}  // namespace

bool EightBitTiffFitsBudget(QSize size, bool grey, int64_t fileBytes) {
  return FitsMasterDecodeBudget(size.width(), size.height(), grey ? kEightBitGreyBytesPerPixel : kEightBitRgbBytesPerPixel,
                                fileBytes);
}

std::optional<QImage> ReadTiffInEightBits(const QString& path, int page) {
  const tiff_page::File tiff = tiff_page::Open(path, page);
  if (!tiff) return std::nullopt;
  const std::optional<StripLayout> layout = StripLayoutOf(tiff.get());
  if (!layout) return std::nullopt;
  // Clamped before the cast, so a huge unsigned size can't turn negative ahead of the budget test.
  const QSize size(int(std::min<uint32_t>(layout->width, INT32_MAX)), int(std::min<uint32_t>(layout->height, INT32_MAX)));
  const bool grey = layout->samples == 1;
  if (!EightBitTiffFitsBudget(size, grey, FileBytes(tiff.get()))) return QImage();
  QImage pixels(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  const tmsize_t rowBytes = TIFFScanlineSize(tiff.get());
  // The converter reads width × samples × bytes per sample from each row: 6000 bytes for 1000 RGB
  // pixels at 16 bits. A shorter row would be read past its end.
  if (pixels.isNull() || rowBytes < tmsize_t(layout->width) * layout->samples * (layout->bitsPerSample / 8))
    return QImage();
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  // The sample type is chosen once for the page; libtiff delivers 16-bit samples in the machine's
  // byte order.
  const auto convert = layout->bitsPerSample == 16 ? ToEightBits<uint16_t> : ToEightBits<uint8_t>;
  for (uint32_t y = 0; y < layout->height; ++y) {
    if (TIFFReadScanline(tiff.get(), row.data(), y, 0) < 0) return QImage();
    // scanLine allows for the padding of QImage rows, which matters for grey widths that are no
    // multiple of 4.
    convert(row.data(), layout->width, layout->samples, pixels.scanLine(int(y)));
  }
  return pixels;
}
