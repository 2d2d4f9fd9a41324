/*
 * Writes test charts of known colour patches as JPEG or TIFF in several colour spaces, and turns
 * charts or pictures of them back into Lab colours. For writing, the sRGB patch table is converted
 * to the chart's space, spread over the pixels and handed to the writer of the format. For
 * checking, ReferenceColours works from the samples stored in the file and ShownColours from a
 * displayed image. Both average patches with PatchMeans and return them in the order of
 * PatchColours, so results can be compared index by index.
 */
#include "tests/support/ColourChart.h"

#include "platform/colour/ColourTransform.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <tiffio.h>

namespace colour_chart {

namespace {

using Rgb = std::array<uint8_t, 3>;

// Samples a patch is stored with, and how LittleCMS lays them out (the chart's CMYK is
// written with 0 for no ink in TIFF, inverted in JPEG as Adobe's programs write it).
int SamplesOf(Space space) {
  switch (space) {
    case Space::GreyGamma22: return 1;
    case Space::Cmyk: return 4;
    default: return 3;
  }
}

// Must agree with SamplesOf: buffers are sized by that count while the transforms step through
// them by this layout.
PixelLayout LayoutOf(Space space) {
  switch (space) {
    case Space::GreyGamma22: return PixelLayout::Grey8;
    case Space::Cmyk: return PixelLayout::Cmyk8;
    default: return PixelLayout::Rgb8;
  }
}

// The whole chart's samples in `space`, row after row.
std::vector<uint8_t> ChartSamples(Space space) {
  // The patch table is converted once and the results are then copied into the pixels, so all
  // pixels of a patch hold identical samples.
  const auto toSpace = ColourTransform::Between(IccProfile::Srgb(), PixelLayout::Rgb8, ProfileOf(space),
                                                LayoutOf(space), RenderingIntent::RelativeColorimetric);
  const int samples = SamplesOf(space);
  std::vector<uint8_t> patches(PatchColours().size() * samples);
  toSpace->Apply(PatchColours().data(), patches.data(), PatchColours().size());
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * samples);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Patches run row by row: a pixel one patch to the right and two patches down from the
      // corner belongs to patch 2 * kColumns + 1. PatchColours therefore needs at least kRows *
      // kColumns entries.
      const int patch = (y / kPatchSize) * kColumns + x / kPatchSize;
      std::copy_n(patches.begin() + patch * samples, samples, pixels.begin() + (size_t(y) * kWidth + x) * samples);
    }
  return pixels;
}

// The manager has to stay the first member. libjpeg only knows a pointer to it, and JumpOnError
// casts that pointer back to the whole struct to reach the jump buffer.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf failed;
};
// Replaces libjpeg's default error_exit, which ends the process. An error_exit handler must not
// return to libjpeg, so it jumps to the setjmp of the function that is reading or writing.
void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1); }

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Every sample of a CMYK JPEG stands inverted.
void Invert(std::vector<uint8_t>& samples) {
  for (uint8_t& sample : samples) sample = uint8_t(255 - sample);
}

// Takes the pixels by value, so inverting CMYK samples changes only this function's copy.
bool WriteJpegChart(const QString& path, Space space, std::vector<uint8_t> pixels, bool embedProfile) {
  const File file(std::fopen(QFile::encodeName(path).constData(), "wb"));
  if (!file) return false;
  jpeg_compress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOnError;
  // setjmp returns 0 when called directly and 1 when JumpOnError lands here, so this branch runs
  // only after a libjpeg error.
  if (setjmp(errors.failed)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = SamplesOf(space);
  info.in_color_space = space == Space::Cmyk ? JCS_CMYK : space == Space::GreyGamma22 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set before. They also reset quality and
  // sampling factors, so those are set after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  // No chroma subsampling: the patches keep their colours to their edges.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  if (embedProfile) {
    // libjpeg accepts the profile only between jpeg_start_compress and the first scanline, since
    // it is stored in markers ahead of the image data.
    const QByteArray profile = ProfileOf(space).Bytes();
    jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(profile.constData()), unsigned(profile.size()));
  }
  if (space == Space::Cmyk) Invert(pixels);
  const size_t rowBytes = size_t(kWidth) * SamplesOf(space);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = pixels.data() + info.next_scanline * rowBytes;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Flushing here brings a late write error, such as a full disk, into the result; FileCloser
  // ignores what fclose returns.
  return std::fflush(file.get()) == 0;
}

bool WriteTiffChart(const QString& path, Space space, std::vector<uint8_t> pixels, bool embedProfile) {
  TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tiff) return false;
  const int samples = SamplesOf(space);
  // TIFFSetField takes variable arguments and cannot convert them, so the casts give each value
  // the type its tag is read as.
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
               space == Space::Cmyk ? PHOTOMETRIC_SEPARATED
               : samples == 1       ? PHOTOMETRIC_MINISBLACK
                                    : PHOTOMETRIC_RGB);
  if (space == Space::Cmyk) TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // LZW is lossless, so a TIFF chart gives back exactly the samples written, unlike the JPEG one.
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
  if (embedProfile) {
    const QByteArray profile = ProfileOf(space).Bytes();
    TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData());
  }
  bool written = true;
  for (int y = 0; y < kHeight && written; ++y)
    written = TIFFWriteScanline(tiff, pixels.data() + size_t(y) * kWidth * samples, uint32_t(y), 0) >= 0;
  // Writing the directory explicitly makes its failure visible, as TIFFClose returns nothing.
  written = written && TIFFWriteDirectory(tiff);
  TIFFClose(tiff);
  return written;
}

// Sizes the buffer from the file's own dimensions; StoredPatchSamples then rejects a size that
// does not fit the chart. An empty result means the file could not be opened or decoded.
std::vector<uint8_t> ReadJpegSamples(const QString& path, int samples) {
  const File file(std::fopen(QFile::encodeName(path).constData(), "rb"));
  if (!file) return {};
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOnError;
  std::vector<uint8_t> pixels;
  if (setjmp(errors.failed)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  // The output space must be chosen after the header is read, which sets a default, and before
  // decompression starts. It fixes how many bytes a pixel takes in the rows below.
  info.out_color_space = samples == 4 ? JCS_CMYK : samples == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&info);
  pixels.resize(size_t(info.output_width) * info.output_height * samples);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + size_t(info.output_scanline) * info.output_width * samples;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Undoes the inversion made when writing, so 0 means no ink again, as in the TIFF charts and the
  // Cmyk8 layout.
  if (samples == 4) Invert(pixels);
  return pixels;
}

// Expects a chart as WriteTiffChart makes it: kWidth by kHeight pixels, 8 bits a sample, samples
// interleaved. One failed row discards the whole result.
std::vector<uint8_t> ReadTiffSamples(const QString& path, int samples) {
  TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
  if (!tiff) return {};
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * samples);
  bool read = true;
  for (int y = 0; y < kHeight && read; ++y)
    read = TIFFReadScanline(tiff, pixels.data() + size_t(y) * kWidth * samples, uint32_t(y), 0) >= 0;
  TIFFClose(tiff);
  return read ? pixels : std::vector<uint8_t>();
}

// The mean of each patch's inner half in `pixels` (`width` × `height`, `samples` bytes a
// pixel, the chart scaled to that size), rounded to 8 bits.
std::vector<uint8_t> PatchMeans(const uint8_t* pixels, size_t stride, int width, int height, int samples) {
  std::vector<uint8_t> means;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      // Skips a quarter of the patch on each side, where JPEG artefacts or scaling may mix in
      // neighbouring colours. With patches 40 pixels wide, column 0 covers x from 10 to 29 and
      // column 1 from 50 to 69.
      const int left = (4 * column + 1) * width / (4 * kColumns), right = (4 * column + 3) * width / (4 * kColumns);
      const int top = (4 * row + 1) * height / (4 * kRows), bottom = (4 * row + 3) * height / (4 * kRows);
      std::vector<double> sums(samples, 0);
      // The lower limit of one row and one column keeps a sample in the mean when the image is so
      // small that the inner half rounds to nothing; count below applies the same limit.
      for (int y = top; y < std::max(bottom, top + 1); ++y)
        for (int x = left; x < std::max(right, left + 1); ++x)
          for (int s = 0; s < samples; ++s) sums[s] += pixels[y * stride + size_t(x) * samples + s];
      const double count = double(std::max(bottom - top, 1)) * std::max(right - left, 1);
      // Adding 0.5 before the cast rounds to nearest: a mean of 127.6 becomes 128.
      for (double sum : sums) means.push_back(uint8_t(sum / count + 0.5));
    }
  return means;
}

}  // namespace

// The order matters: patches are laid out, averaged and compared by their index in this list.
const std::vector<std::array<uint8_t, 3>>& PatchColours() {
  static const std::vector<Rgb> colours = {
      // primaries, secondaries, white and black
      {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0},
      // greys
      {16, 16, 16}, {48, 48, 48}, {80, 80, 80}, {112, 112, 112}, {144, 144, 144}, {176, 176, 176}, {208, 208, 208},
      {240, 240, 240},
      // skin tones, light to dark
      {255, 224, 196}, {241, 194, 160}, {234, 192, 134}, {224, 172, 105}, {198, 134, 66}, {166, 110, 82},
      {141, 85, 36}, {101, 67, 33},
      // sky, water and foliage
      {135, 206, 235}, {100, 149, 237}, {70, 130, 180}, {176, 196, 222}, {30, 90, 160}, {85, 107, 47}, {34, 139, 34},
      {154, 205, 50},
      // near the edge of sRGB
      {250, 10, 20}, {20, 240, 30}, {15, 20, 245}, {245, 240, 10}, {10, 235, 240}, {240, 15, 235}, {200, 0, 120},
      {0, 120, 200}};
  return colours;
}

IccProfile ProfileOf(Space space) {
  switch (space) {
    case Space::Srgb: return IccProfile::Srgb();
    case Space::AdobeRgb: return IccProfile::AdobeRgb();
    case Space::ProPhotoRgb: return IccProfile::ProPhotoRgb();
    case Space::DisplayP3: return IccProfile::DisplayP3();
    case Space::GreyGamma22: return IccProfile::GreyGamma22();
    case Space::Cmyk: break;
  }
  // Loaded on the first CMYK request and then reused. CMYK charts need this Ghostscript profile to
  // be installed, as the result is dereferenced directly.
  static const IccProfile cmyk = *IccProfile::FromFile("/usr/share/color/icc/ghostscript/default_cmyk.icc");
  return cmyk;
}

QString NameOf(Space space) {
  switch (space) {
    case Space::Srgb: return "sRGB";
    case Space::AdobeRgb: return "Adobe RGB";
    case Space::ProPhotoRgb: return "ProPhoto RGB";
    case Space::DisplayP3: return "Display P3";
    case Space::GreyGamma22: return "grey gamma 2.2";
    case Space::Cmyk: return "CMYK";
  }
  return {};
}

QString Chart::Name() const { return NameOf(space) + (format == Format::Jpeg ? " JPEG" : " TIFF"); }

bool WriteChart(const QString& path, Space space, Format format, bool embedProfile) {
  std::vector<uint8_t> pixels = ChartSamples(space);
  return format == Format::Jpeg ? WriteJpegChart(path, space, std::move(pixels), embedProfile)
                                : WriteTiffChart(path, space, std::move(pixels), embedProfile);
}

std::vector<Chart> WriteEveryChart(const QString& folder) {
  std::vector<Chart> charts;
  for (Space space : {Space::Srgb, Space::AdobeRgb, Space::ProPhotoRgb, Space::DisplayP3, Space::GreyGamma22,
                      Space::Cmyk})
    for (Format format : {Format::Jpeg, Format::Tiff}) {
      // Spaces and dots in the name are replaced, so "grey gamma 2.2" becomes
      // "grey-gamma-2_2.jpg". The folder must already exist.
      const QString file = NameOf(space).replace(' ', '-').replace('.', '_') + (format == Format::Jpeg ? ".jpg" : ".tif");
      const Chart chart{space, format, folder + "/" + file};
      // A chart that could not be written is left out, so a shorter list is the only sign of
      // failure.
      if (WriteChart(chart.path, space, format)) charts.push_back(chart);
    }
  return charts;
}

std::vector<uint8_t> StoredPatchSamples(const Chart& chart) {
  const int samples = SamplesOf(chart.space);
  const std::vector<uint8_t> pixels =
      chart.format == Format::Jpeg ? ReadJpegSamples(chart.path, samples) : ReadTiffSamples(chart.path, samples);
  // Catches both a failed read, which gives an empty vector, and a wrong size, before PatchMeans
  // indexes the buffer by the chart's dimensions.
  if (pixels.size() != size_t(kWidth) * kHeight * samples) return {};
  return PatchMeans(pixels.data(), size_t(kWidth) * samples, kWidth, kHeight, samples);
}

// Starts from the samples in the file, not from PatchColours, so JPEG loss and 8-bit rounding in
// the chart are already part of the reference. Empty when the chart cannot be read or no transform
// can be made.
std::vector<CieLab> ReferenceColours(const Chart& chart, const IccProfile& target, RenderingIntent intent) {
  const std::vector<uint8_t> stored = StoredPatchSamples(chart);
  const auto transform =
      ColourTransform::Between(chart.Profile(), LayoutOf(chart.space), target, PixelLayout::Rgb8, intent);
  if (stored.empty() || !transform) return {};
  std::vector<uint8_t> converted(PatchColours().size() * 3);
  transform->Apply(stored.data(), converted.data(), PatchColours().size());
  return LabColours(target, PixelLayout::Rgb8, converted.data(), PatchColours().size());
}

// The image may have any scale but must show the whole chart without a border, since patches are
// located by proportion. Its pixel values are taken to be in the target profile.
std::vector<CieLab> ShownColours(const QImage& shown, const IccProfile& target) {
  // Gives three bytes a pixel in red, green, blue order, as Rgb8 needs. QImage may pad its rows,
  // hence bytesPerLine as the stride instead of width × 3.
  const QImage rgb = shown.convertToFormat(QImage::Format_RGB888);
  const std::vector<uint8_t> means =
      PatchMeans(rgb.constBits(), size_t(rgb.bytesPerLine()), rgb.width(), rgb.height(), 3);
  return LabColours(target, PixelLayout::Rgb8, means.data(), PatchColours().size());
}

}  // namespace colour_chart
