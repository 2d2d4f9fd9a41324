#include "platform/camerasdk/RawFile.h"

#include "platform/base/PictureFile.h"

#include <QBuffer>

#include <libraw/libraw.h>

#include <memory>
#include <algorithm>
#include <cstring>

namespace camerasdk {

namespace {

// What LibRaw may allocate for one sensor's data.
constexpr unsigned kRawMemoryMegabytes = 1024;
constexpr int kSrgb = 1;  // LibRaw's output_color for sRGB

// A LibRaw processor with the file it reads, opened as every engine opens a picture file
// (platform/base/PictureFile.h: a regular file, a JPEG within the segment budget). LibRaw opens
// files by name only, so it is given the name of the checked descriptor, never the path again;
// the descriptor stays open as long as the processor.
struct OpenedRaw : LibRaw {
  OpenedRaw() : LibRaw(LIBRAW_OPTIONS_NONE) {}
  regular_file::Descriptor file;
};

// A LibRaw processor with the budget set and `path` identified; null when the file is not a
// regular file or a JPEG past the segment budget, or LibRaw refuses it, or its sensor is beyond
// the budget.
std::unique_ptr<OpenedRaw> OpenRaw(const QString& path) {
  auto raw = std::make_unique<OpenedRaw>();
  raw->file = picture_file::Open(path);
  if (!raw->file) return nullptr;
  raw->imgdata.params.max_raw_memory_mb = kRawMemoryMegabytes;
  if (raw->open_file(regular_file::ProcName(raw->file).constData()) != LIBRAW_SUCCESS) return nullptr;
  const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
  if (sizes.width == 0 || sizes.height == 0) return nullptr;
  if (int64_t(sizes.raw_width) * sizes.raw_height > kMaxRawPixels) return nullptr;
  return raw;
}

// LibRaw's development stages in the order it goes through them, for a percentage.
int PercentForStage(LibRaw_progress stage) {
  int index = 0;
  for (unsigned bits = unsigned(stage); bits > 1; bits >>= 1) ++index;
  return std::min(99, index * 100 / 20);
}

int ReportStage(void* context, LibRaw_progress stage, int, int) {
  const auto* progress = static_cast<const DevelopProgress*>(context);
  if (*progress) (*progress)(PercentForStage(stage));
  return 0;  // never cancel
}

QImage PixelsOf(const libraw_processed_image_t& image, bool sixteenBits) {
  if (image.type != LIBRAW_IMAGE_BITMAP || image.colors != 3) return {};
  const int width = image.width, height = image.height;
  if (!sixteenBits) {
    QImage pixels(width, height, QImage::Format_RGB888);
    if (pixels.isNull()) return {};
    for (int y = 0; y < height; ++y) memcpy(pixels.scanLine(y), image.data + size_t(y) * width * 3, size_t(width) * 3);
    return pixels;
  }
  QImage pixels(width, height, QImage::Format_RGBX64);
  if (pixels.isNull()) return {};
  const auto* samples = reinterpret_cast<const uint16_t*>(image.data);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgba64*>(pixels.scanLine(y));
    const uint16_t* source = samples + size_t(y) * width * 3;
    for (int x = 0; x < width; ++x) row[x] = qRgba64(source[3 * x], source[3 * x + 1], source[3 * x + 2], 0xFFFF);
  }
  return pixels;
}

// The developed 8-bit picture written by LibRaw straight into the target's rows.
bool CopyDeveloped8(LibRaw& raw, const RowTargetFor& targetFor) {
  int width = 0, height = 0, colours = 0, bits = 0;
  raw.get_mem_image_format(&width, &height, &colours, &bits);
  if (colours != 3 || bits != 8) return false;
  const RowTarget target = targetFor(width, height);
  return target.first && raw.copy_mem_image(target.first, target.stride, target.blueFirst ? 1 : 0) == LIBRAW_SUCCESS;
}

QImage DevelopedPixels16(LibRaw& raw) {
  int status = LIBRAW_SUCCESS;
  libraw_processed_image_t* image = raw.dcraw_make_mem_image(&status);
  if (!image) return {};
  QImage pixels = PixelsOf(*image, true);
  LibRaw::dcraw_clear_mem(image);
  return pixels;
}

// A processor that has developed `path` unturned in sRGB with the camera's white balance, with
// `bits` a sample; null when the file cannot be developed.
std::unique_ptr<OpenedRaw> Developed(const QString& path, bool halfSize, int bits, const DevelopProgress& progress) {
  auto raw = OpenRaw(path);
  if (!raw) return nullptr;
  libraw_output_params_t& params = raw->imgdata.params;
  params.half_size = halfSize ? 1 : 0;
  // Each half-size pixel is one 2 × 2 block of the colour filter: its two greens need no mixing.
  params.four_color_rgb = halfSize ? 1 : 0;
  params.use_camera_wb = 1;
  params.output_color = kSrgb;
  params.output_bps = bits;
  params.user_flip = 0;  // stored layout: the caller turns the picture
  raw->set_progress_handler(&ReportStage, const_cast<DevelopProgress*>(&progress));
  if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS) return nullptr;
  return raw;
}

}  // namespace

std::optional<RawFacts> IdentifyRaw(const QString& path) {
  try {
    const auto raw = OpenRaw(path);
    if (!raw) return std::nullopt;
    // The developed picture keeps the stored layout (the decoder turns it), so a 90° flip
    // does not exchange the sides here.
    return RawFacts{raw->imgdata.sizes.width, raw->imgdata.sizes.height};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

RowTargetFor IntoNewImage(QImage& pixels) {
  return [&pixels](int width, int height) -> RowTarget {
    pixels = QImage(width, height, QImage::Format_RGB888);
    if (pixels.isNull()) return {};
    return {pixels.bits(), int(pixels.bytesPerLine())};
  };
}

// Developed with output_color kSrgb above.
IccProfile DevelopedProfile() { return IccProfile::Srgb(); }

QImage DevelopRaw(const QString& path, bool halfSize, bool sixteenBits, const DevelopProgress& progress) {
  if (!sixteenBits) {
    QImage pixels;
    return DevelopRawInto(path, halfSize, progress, IntoNewImage(pixels)) ? pixels : QImage();
  }
  try {
    const auto raw = Developed(path, halfSize, 16, progress);
    return raw ? DevelopedPixels16(*raw) : QImage();
  } catch (const std::exception&) {
    return {};
  }
}

bool DevelopRawInto(const QString& path, bool halfSize, const DevelopProgress& progress, const RowTargetFor& target) {
  try {
    const auto raw = Developed(path, halfSize, 8, progress);
    return raw && CopyDeveloped8(*raw, target);
  } catch (const std::exception&) {
    return false;
  }
}

QByteArray RawPreview(const QString& path) {
  try {
    const auto raw = OpenRaw(path);
    if (!raw || raw->imgdata.thumbnail.tlength == 0) return {};
    // A preview claiming more bytes than the file holds is refused before it is read.
    if (int64_t(raw->imgdata.thumbnail.tlength) > regular_file::SizeOf(raw->file)) return {};
    if (raw->unpack_thumb() != LIBRAW_SUCCESS) return {};
    const libraw_thumbnail_t& thumbnail = raw->imgdata.thumbnail;
    if (thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG) return QByteArray(thumbnail.thumb, thumbnail.tlength);
    int status = LIBRAW_SUCCESS;
    libraw_processed_image_t* image = raw->dcraw_make_mem_thumb(&status);
    if (!image) return {};
    const QImage pixels = PixelsOf(*image, false);
    LibRaw::dcraw_clear_mem(image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return !pixels.isNull() && pixels.save(&buffer, "PNG") ? png : QByteArray();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace camerasdk
