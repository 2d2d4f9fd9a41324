#include "platform/colour/ImageConversion.h"

#include <QSysInfo>

namespace {

constexpr PixelLayout kQtRgb32 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PixelLayout::Bgra8 : PixelLayout::Argb8;

// The image in a format a transform reads, and the layout it then has.
std::pair<QImage, PixelLayout> Readable(const QImage& image, ColourModel model) {
  if (model == ColourModel::Grey) return {image.convertToFormat(QImage::Format_Grayscale8), PixelLayout::Grey8};
  if (image.depth() > 32)
    return {image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64),
            PixelLayout::Rgba16};
  // Premultiplied colours are no colours of the profile: convert them unpremultiplied.
  return {image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32), kQtRgb32};
}

std::pair<QImage, PixelLayout> Blank(const QImage& source, PixelLayout sourceLayout, ColourModel model) {
  if (model == ColourModel::Grey) return {QImage(source.size(), QImage::Format_Grayscale8), PixelLayout::Grey8};
  if (sourceLayout == PixelLayout::Rgba16)
    return {QImage(source.size(), source.hasAlphaChannel() ? QImage::Format_RGBA64 : QImage::Format_RGBX64),
            PixelLayout::Rgba16};
  // Alpha is copied only between layouts that both have it; an opaque grey source gives RGB32.
  if (sourceLayout == kQtRgb32) return {QImage(source.size(), source.format()), kQtRgb32};
  QImage opaque(source.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  return {opaque, kQtRgb32};
}

}  // namespace

QImage ConvertedImage(const QImage& image, const IccProfile& source, const IccProfile& target,
                      RenderingIntent intent, bool blackPointCompensation) {
  if (image.isNull() || target.Model() == ColourModel::Cmyk) return {};
  auto [in, inLayout] = Readable(image, source.Model());
  auto [out, outLayout] = Blank(in, inLayout, target.Model());
  const auto transform = ColourTransform::Between(source, inLayout, target, outLayout, intent, blackPointCompensation);
  if (!transform || in.isNull() || out.isNull()) return {};
  transform->ApplyRows(in.constBits(), size_t(in.bytesPerLine()), out.bits(), size_t(out.bytesPerLine()), in.width(),
                       in.height());
  out.setDotsPerMeterX(image.dotsPerMeterX());
  out.setDotsPerMeterY(image.dotsPerMeterY());
  return out;
}
