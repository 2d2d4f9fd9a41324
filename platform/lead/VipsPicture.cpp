#include "platform/lead/VipsPicture.h"

#include "platform/colour/PictureProfile.h"

#include "platform/base/PictureFile.h"
#include "platform/base/StatedResolution.h"

#include <QFile>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lead_internal {

// The picture file opened as every engine opens one (a regular file, a JPEG within the segment
// budget: platform/base/PictureFile.h), as a source libvips reads: it never opens the path itself.
static std::optional<vips::VSource> SourceFor(const QString& path) {
  const regular_file::Descriptor file = picture_file::Open(path);
  if (!file) return std::nullopt;
  return vips::VSource::new_from_descriptor(file.Get());  // a duplicate of the descriptor
}

static std::string SourceLoader(const std::string& operation) { return operation + "_source"; }

std::optional<Loader> LoaderFor(const QString& path) {
  try {
    const auto source = SourceFor(path);
    // Only the engine's own formats: libvips's other loaders (ImageMagick among them) would take
    // hostile files into code this program never meant to run, and ImageMagick's TIFF coder
    // replaces libtiff's process-wide error handler with one that aborts outside its own reads.
    for (const char* operation : {"jpegload", "tiffload"})
      if (source && vips_foreign_is_a_source(SourceLoader(operation).c_str(), source->get_source()))
        return Loader{operation};
  } catch (const vips::VError&) {
  }
  vips_error_clear();
  return std::nullopt;
}

// libvips lets a JPEG's Exif resolution replace its JFIF density; the engines' rule puts a
// JFIF density with a unit first.
static vips::VImage WithJfifResolution(const QString& path, const vips::VImage& image) {
  QFile file;
  if (!regular_file::OpenInto(file, regular_file::Open(path))) return image;
  const QByteArray head = file.read(stated_resolution::kJfifHeadBytes);
  const auto density = stated_resolution::JfifDotsPerInch(std::string_view(head.constData(), size_t(head.size())));
  if (!density) return image;
  vips::VImage stated =
      image.copy(vips::VImage::option()->set("xres", density->first / 25.4)->set("yres", density->second / 25.4));
  stated.set("resolution-unit", "in");
  return stated;
}

std::optional<vips::VImage> OpenPage(const Loader& loader, const QString& path, int page, int jpegShrink,
                                     int subIfd, bool sequential) {
  try {
    const auto source = SourceFor(path);
    if (!source) return std::nullopt;
    vips::VImage opened;
    // Made only now: the options belong to the loading call, which alone releases them.
    auto options = vips::VImage::option()->set("source", *source)->set("out", &opened);
    options->set("fail_on", VIPS_FAIL_ON_ERROR);
    if (page > 0) options->set("page", page);
    if (jpegShrink > 1) options->set("shrink", jpegShrink);
    if (subIfd >= 0) options->set("subifd", subIfd);
    if (sequential) options->set("access", VIPS_ACCESS_SEQUENTIAL);
    vips::VImage::call(SourceLoader(loader.operation).c_str(), options);
    return WithJfifResolution(path, opened);
  } catch (const vips::VError&) {
    vips_error_clear();
    return std::nullopt;
  }
}

std::optional<vips::VImage> OpenPage(const QString& path, int page) {
  const auto loader = LoaderFor(path);
  return loader ? OpenPage(*loader, path, page) : std::nullopt;
}

// Dots per inch as libvips read them: believed only with a unit (libvips states one for inches
// and centimetres, none for unit "none" or no tags).
static std::optional<std::pair<double, double>> StatedDotsPerInch(const vips::VImage& image) {
  if (image.get_typeof("resolution-unit") == 0) return std::nullopt;
  const std::string unit = image.get_string("resolution-unit");
  if (unit != "in" && unit != "cm") return std::nullopt;
  // libvips keeps pixels per millimetre whichever unit the file used.
  return stated_resolution::BothPlausible(stated_resolution::Plausible(image.xres() * 25.4),
                                          stated_resolution::Plausible(image.yres() * 25.4));
}

bool OrientationSwapsSides(const vips::VImage& image) {
  if (image.get_typeof(VIPS_META_ORIENTATION) == 0) return false;
  const int orientation = image.get_int(VIPS_META_ORIENTATION);
  return orientation >= 5 && orientation <= 8;
}

double DotsPerInchX(const vips::VImage& image) {
  const auto stated = StatedDotsPerInch(image);
  return stated ? stated->first : stated_resolution::kUnstatedDpi;
}

double DotsPerInchY(const vips::VImage& image) {
  const auto stated = StatedDotsPerInch(image);
  return stated ? stated->second : stated_resolution::kUnstatedDpi;
}

// Transparent parts show white paper, on screen as on a print.
static vips::VImage OverWhite(const vips::VImage& image) {
  const double white = image.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
  return image.flatten(vips::VImage::option()
                           ->set("background", std::vector<double>(size_t(image.bands() - 1), white))
                           ->set("max_alpha", white));
}

static QByteArray EmbeddedProfile(const vips::VImage& image) {
  if (image.get_typeof(VIPS_META_ICC_NAME) == 0) return {};
  size_t length = 0;
  const void* data = image.get_blob(VIPS_META_ICC_NAME, &length);
  return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

static bool HoldsCmyk(const vips::VImage& image) { return image.interpretation() == VIPS_INTERPRETATION_CMYK; }
static bool HoldsGrey(const vips::VImage& image) {
  return image.interpretation() == VIPS_INTERPRETATION_B_W || image.interpretation() == VIPS_INTERPRETATION_GREY16;
}

// The samples' profile by the shared rules, for samples of `model`.
static std::optional<IccProfile> ProfileOf(const vips::VImage& image, ColourModel model) {
  ColourTags tags;
  tags.iccProfile = EmbeddedProfile(image);
  // libvips gives each Exif field as text: "65535 (Uncalibrated, Short, 1 components, 2 bytes)".
  const auto exifValue = [&image](const char* field) {
    return image.get_typeof(field) ? QByteArray(image.get_string(field)).split(' ').value(0) : QByteArray();
  };
  bool number = false;
  const uint colourSpace = exifValue("exif-ifd2-ColorSpace").toUInt(&number);
  if (number) tags.exifColourSpace = uint16_t(colourSpace);
  tags.interopIndex = exifValue("exif-ifd4-InteroperabilityIndex");
  return PictureProfile(tags, model);
}

// Grey with a grey profile of its own, and CMYK, are converted; untagged grey is sRGB's.
static bool ConvertedToSrgb(const vips::VImage& image) {
  if (HoldsCmyk(image)) return true;
  if (!HoldsGrey(image)) return false;
  const auto grey = ProfileOf(image, ColourModel::Grey);
  return grey && grey->Model() == ColourModel::Grey;
}

static vips::VImage ToSrgb(const vips::VImage& image) {
  auto options = vips::VImage::option()
                     ->set("embedded", true)
                     ->set("intent", VIPS_INTENT_RELATIVE)
                     ->set("black_point_compensation", true);
  // Without a CMYK profile of its own the picture takes the one every engine takes, or where
  // that is not installed libvips's own.
  if (HoldsCmyk(image)) options->set("input_profile", StandardCmykProfile() ? kStandardCmykProfilePath : "cmyk");
  return image.icc_transform("srgb", options);
}

vips::VImage AsRgb8(const vips::VImage& image) {
  const vips::VImage flat = image.has_alpha() ? OverWhite(image) : image;
  vips::VImage rgb = ConvertedToSrgb(flat) ? ToSrgb(flat) : flat.colourspace(VIPS_INTERPRETATION_sRGB);
  if (rgb.bands() > 3) rgb = rgb.extract_band(0, vips::VImage::option()->set("n", 3));
  if (rgb.format() != VIPS_FORMAT_UCHAR) rgb = rgb.cast(VIPS_FORMAT_UCHAR);
  return rgb;
}

IccProfile ProfileOfRgb8(const vips::VImage& image) {
  if (HoldsGrey(image) || HoldsCmyk(image)) return IccProfile::Srgb();
  return ProfileOf(image, ColourModel::Rgb).value_or(IccProfile::Srgb());
}

void ComputeChecked(const std::function<void()>& compute) {
  vips_error_clear();
  compute();
  if (*vips_error_buffer() != '\0') throw vips::VError(vips_error_buffer());
}

CachesForOneThread::CachesForOneThread() : threads_(vips_concurrency_get()) { vips_concurrency_set(1); }
CachesForOneThread::~CachesForOneThread() { vips_concurrency_set(threads_); }

vips::VImage ComputedInBands(const vips::VImage& image) {
  constexpr int kBandRows = 16;
  VipsImage* const source = image.get_image();
  const size_t rowBytes = VIPS_IMAGE_SIZEOF_LINE(source);
  std::vector<uint8_t> pixels(rowBytes * size_t(image.height()));
  const std::unique_ptr<VipsRegion, decltype(&g_object_unref)> region(vips_region_new(source), g_object_unref);
  for (int top = 0; top < image.height(); top += kBandRows) {
    VipsRect band{0, top, image.width(), std::min(kBandRows, image.height() - top)};
    if (vips_region_prepare(region.get(), &band) != 0) throw vips::VError();
    for (int y = band.top; y < band.top + band.height; ++y)
      std::memcpy(pixels.data() + rowBytes * size_t(y), VIPS_REGION_ADDR(region.get(), 0, y), rowBytes);
  }
  vips::VImage computed(vips_image_new_from_memory_copy(pixels.data(), pixels.size(), image.width(), image.height(),
                                                        image.bands(), image.format()));
  return computed.copy(vips::VImage::option()
                           ->set("interpretation", image.interpretation())
                           ->set("xres", image.xres())
                           ->set("yres", image.yres()));
}

QImage ToQImage(const vips::VImage& image) {
  const vips::VImage rgb = AsRgb8(image);
  size_t size = 0;
  // Freed however the conversion below ends: it can throw when the copy finds no memory.
  std::unique_ptr<void, decltype(&g_free)> memory(nullptr, g_free);
  ComputeChecked([&] { memory.reset(rgb.write_to_memory(&size)); });
  if (!memory) throw vips::VError("out of memory");
  const QImage packed(static_cast<const uchar*>(memory.get()), rgb.width(), rgb.height(), rgb.width() * 3,
                      QImage::Format_RGB888);
  return packed.convertToFormat(QImage::Format_RGB32);
}

}  // namespace lead_internal
