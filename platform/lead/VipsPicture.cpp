#include "platform/lead/VipsPicture.h"

#include <memory>

namespace lead_internal {

bool IsJpeg(const QString& path) {
  const char* loader = vips_foreign_find_load(path.toLocal8Bit().constData());
  if (!loader) vips_error_clear();
  return loader && QByteArray(loader).contains("Jpeg");
}

std::optional<vips::VImage> OpenPage(const QString& path, int page, int jpegShrink, int subIfd) {
  try {
    const QByteArray name = path.toLocal8Bit();
    const char* loader = vips_foreign_find_load(name.constData());
    if (!loader) {
      vips_error_clear();
      return std::nullopt;
    }
    // Made only now: the options belong to the loading call, which alone releases them.
    auto options = vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR);
    if (page > 0) options->set("page", page);
    if (jpegShrink > 1) options->set("shrink", jpegShrink);
    if (subIfd >= 0) options->set("subifd", subIfd);
    return vips::VImage::new_from_file(name.constData(), options);
  } catch (const vips::VError&) {
    vips_error_clear();
    return std::nullopt;
  }
}

static double DotsPerInch(const vips::VImage& image, double pixelsPerMillimetre) {
  if (image.get_typeof("resolution-unit") == 0 || pixelsPerMillimetre <= 0) return 96.0;
  return pixelsPerMillimetre * 25.4;
}

double DotsPerInchX(const vips::VImage& image) { return DotsPerInch(image, image.xres()); }
double DotsPerInchY(const vips::VImage& image) { return DotsPerInch(image, image.yres()); }

// Transparent parts show white paper, on screen as on a print.
static vips::VImage OverWhite(const vips::VImage& image) {
  const double white = image.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
  return image.flatten(vips::VImage::option()
                           ->set("background", std::vector<double>(size_t(image.bands() - 1), white))
                           ->set("max_alpha", white));
}

vips::VImage AsRgb8(const vips::VImage& image) {
  vips::VImage rgb = (image.has_alpha() ? OverWhite(image) : image).colourspace(VIPS_INTERPRETATION_sRGB);
  if (rgb.bands() > 3) rgb = rgb.extract_band(0, vips::VImage::option()->set("n", 3));
  if (rgb.format() != VIPS_FORMAT_UCHAR) rgb = rgb.cast(VIPS_FORMAT_UCHAR);
  return rgb;
}

QImage ToQImage(const vips::VImage& image) {
  const vips::VImage rgb = AsRgb8(image);
  size_t size = 0;
  // Freed however the conversion below ends: it can throw when the copy finds no memory.
  const std::unique_ptr<void, decltype(&g_free)> memory(rgb.write_to_memory(&size), g_free);
  if (!memory) throw vips::VError("out of memory");
  const QImage packed(static_cast<const uchar*>(memory.get()), rgb.width(), rgb.height(), rgb.width() * 3,
                      QImage::Format_RGB888);
  return packed.convertToFormat(QImage::Format_RGB32);
}

}  // namespace lead_internal
