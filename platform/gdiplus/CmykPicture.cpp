/*
 * Reads the ink samples of CMYK JPEGs through libjpeg and of CMYK TIFF pages through libtiff, then
 * converts them to sRGB with the given profile. Both paths gather all rows in one tightly packed
 * buffer of 4 bytes per pixel and end in ToSrgb, which runs the colour transform. The test for
 * CMYK goes through the same checks as the reading itself, so the two agree on which layouts and
 * JPEG sizes are accepted. Failures come back as false or a null image.
 */
#include "platform/gdiplus/CmykPicture.h"

#include "platform/base/DecodeBudget.h"
#include "platform/base/RegularFile.h"
#include "platform/colour/ColourTransform.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>
#include <unistd.h>

namespace {

// `manager` must stay the first member: libjpeg hands back only a pointer to it, which JumpOnError
// casts to the whole struct.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf failed;
};
// libjpeg requires that error_exit does not return. The jump lands in the setjmp branch of
// DecodeCmykJpeg and skips the destructors of the frames in between.
void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1); }
// Warnings about damaged but decodable data end here, so decoding goes on after them.
void Silent(j_common_ptr, int) {}

// The CMYK rows, `width` × `height` × 4 bytes, converted into an RGB32 image.
QImage ToSrgb(const std::vector<uint8_t>& cmyk, int width, int height, PixelLayout layout, const IccProfile& profile) {
  const auto transform = ColourTransform::Between(profile, layout, IccProfile::Srgb(), PixelLayout::Bgra8);
  if (!transform) return {};
  QImage rgb(width, height, QImage::Format_RGB32);
  if (rgb.isNull()) return {};
  rgb.fill(Qt::white);  // the alpha bytes the transform leaves alone stay opaque
  transform->ApplyRows(cmyk.data(), size_t(width) * 4, rgb.bits(), size_t(rgb.bytesPerLine()), width, height);
  return rgb;
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenPicture(const QString& path) {
  regular_file::Descriptor file = regular_file::Open(path);
  if (!file) return nullptr;
  const int fd = file.Release();
  // On success the stream owns the descriptor and fclose closes it; when fdopen fails, ownership
  // stays here, hence the close below.
  FILE* stream = ::fdopen(fd, "rb");
  if (!stream) ::close(fd);
  return File(stream);
}

bool IsCmykJpeg(const jpeg_decompress_struct& info) {
  // YCCK counts too, because libjpeg itself converts it to the CMYK output requested later.
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// What a CMYK JPEG decodes to. Filled by DecodeCmykJpeg, which must own no C++ objects: libjpeg
// leaves it by longjmp on an error.
struct CmykSamples {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  bool inverted = false;
};

// Reads the header and, unless `headerOnly`, the samples at the smallest scale that covers
// `storedTarget`. False when the file is no CMYK JPEG or decoding failed.
bool DecodeCmykJpeg(FILE* file, QSize storedTarget, bool headerOnly, CmykSamples& samples) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOnError;
  errors.manager.emit_message = Silent;
  if (setjmp(errors.failed)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Per pixel, 4 bytes of CMYK and 4 of RGB32, since ToSrgb holds both buffers at once. The full
  // stored size is tested, even if a smaller scale is chosen afterwards.
  const bool cmyk = IsCmykJpeg(info) && FitsDecodeBudget(info.image_width, info.image_height, 4 + 4);
  if (!cmyk || headerOnly) {
    jpeg_destroy_decompress(&info);
    return cmyk;
  }
  info.out_color_space = JCS_CMYK;
  info.scale_num = 1;
  info.scale_denom = 1;
  // The strongest reduction is tried first. A 4000 × 3000 picture for a 900 × 700 target fails at
  // 8 (500 × 375) and stops at 4 (1000 × 750). Without a valid target the scale stays 1.
  for (unsigned denominator : {8u, 4u, 2u})
    if (storedTarget.isValid() && info.image_width / denominator >= unsigned(storedTarget.width()) &&
        info.image_height / denominator >= unsigned(storedTarget.height())) {
      info.scale_denom = denominator;
      break;
    }
  jpeg_start_decompress(&info);
  // The output size is read only after jpeg_start_decompress, which settles it for the chosen
  // scale.
  samples.width = int(info.output_width);
  samples.height = int(info.output_height);
  samples.bytes.resize(size_t(samples.width) * samples.height * 4);
  while (info.output_scanline < info.output_height) {
    // jpeg_read_scanlines advances output_scanline, which moves this pointer on and ends the loop.
    JSAMPROW row = samples.bytes.data() + size_t(info.output_scanline) * samples.width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // Adobe's programs, which write nearly every CMYK JPEG, store the samples inverted.
  samples.inverted = info.saw_Adobe_marker;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

QImage ReadJpeg(const QString& path, QSize storedTarget, const IccProfile& profile) {
  const File file = OpenPicture(path);
  // Declared here rather than in the decoder, so the vector is still destroyed normally after a
  // longjmp.
  CmykSamples samples;
  if (!file || !DecodeCmykJpeg(file.get(), storedTarget, false, samples)) return {};
  return ToSrgb(samples.bytes, samples.width, samples.height,
                samples.inverted ? PixelLayout::InvertedCmyk8 : PixelLayout::Cmyk8, profile);
}

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

// The file's page `frame` opened with libtiff, when it is 8-bit contiguous CMYK.
Tiff CmykTiffPage(const QString& path, int frame) {
  regular_file::Descriptor file = regular_file::Open(path);
  if (!file) return nullptr;
  TIFFSetWarningHandler(nullptr);
  // The "m" turns off libtiff's memory mapping, so the file is read through the descriptor.
  Tiff tiff(TIFFFdOpen(file.Release(), "picture", "rm"));
  if (!tiff || !TIFFSetDirectory(tiff.get(), tdir_t(frame))) return nullptr;
  uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG, inks = INKSET_CMYK;
  // This tag has no default: if it is missing, `photometric` stays 0 and the CMYK test below
  // fails.
  TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inks);
  const bool cmyk = photometric == PHOTOMETRIC_SEPARATED && samples == 4 && bits == 8 &&
                    planar == PLANARCONFIG_CONTIG && inks == INKSET_CMYK;
  return cmyk ? std::move(tiff) : nullptr;
}

QImage ReadTiff(const QString& path, int frame, const IccProfile& profile) {
  const Tiff tiff = CmykTiffPage(path, frame);
  if (!tiff) return {};
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // Rows are read straight into the packed buffer, so libtiff's row size must be exactly width ×
  // 4; a longer row would write past the end.
  if (!FitsDecodeBudget(width, height, 4 + 4) || TIFFScanlineSize(tiff.get()) != tmsize_t(width) * 4) return {};
  std::vector<uint8_t> cmyk(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    if (TIFFReadScanline(tiff.get(), cmyk.data() + size_t(y) * width * 4, y, 0) < 0) return {};
  return ToSrgb(cmyk, int(width), int(height), PixelLayout::Cmyk8, profile);
}

}  // namespace

bool HoldsCmyk(const QString& path, const QByteArray& format, int frame) {
  if (format == "jpeg") {
    const File file = OpenPicture(path);
    // Stays empty: with `headerOnly` set, decoding stops before any samples are stored.
    CmykSamples header;
    return file && DecodeCmykJpeg(file.get(), {}, true, header);
  }
  return format == "tiff" && CmykTiffPage(path, frame) != nullptr;
}

QImage ReadCmykAsSrgb(const QString& path, const QByteArray& format, int frame, QSize storedTarget,
                      const IccProfile& profile) {
  if (format == "jpeg") return ReadJpeg(path, storedTarget, profile);
  return format == "tiff" ? ReadTiff(path, frame, profile) : QImage();
}
