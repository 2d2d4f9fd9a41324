/*
 * Recognises TIFF pages of one grey and one alpha sample and decodes them through libtiff. Each
 * function opens the page itself, and the reader does not repeat the layout test.
 */
#include "platform/gdiplus/GreyAlphaTiff.h"

#include "platform/gdiplus/TiffPage.h"

bool IsGreyAlphaTiff(const QString& path, int page) {
  const tiff_page::File tiff = tiff_page::Open(path, page);
  if (!tiff) return false;
  uint16_t photometric = 0, samples = 1, extraCount = 0;
  uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  const bool grey = TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric) &&
                    (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
  // RGB with alpha fails here with its four samples, and so does a second sample not declared as
  // alpha.
  return grey && samples == 2 && extraCount == 1 && extra &&
         (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
}

QImage ReadGreyAlphaTiff(const QString& path, int page) {
  const tiff_page::File tiff = tiff_page::Open(path, page);
  uint32_t width = 0, height = 0;
  if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
    return {};
  QImage pixels(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
  if (pixels.isNull()) return {};
  // libtiff hands premultiplied ABGR words, top row first with this orientation.
  auto* raster = reinterpret_cast<uint32_t*>(pixels.bits());
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, ORIENTATION_TOPLEFT, 0)) return {};
  // Converts in place, which works because both layouts use one 32-bit word per pixel and such
  // rows have no padding. Red and blue change places: 0x80402010 becomes 0x80102040.
  for (qsizetype i = 0, count = qsizetype(width) * height; i < count; ++i) {
    const uint32_t abgr = raster[i];
    raster[i] = qRgba(int(TIFFGetR(abgr)), int(TIFFGetG(abgr)), int(TIFFGetB(abgr)), int(TIFFGetA(abgr)));
  }
  return pixels;
}
