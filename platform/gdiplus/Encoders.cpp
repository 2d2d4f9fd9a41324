#include "platform/gdiplus/Encoders.h"

#include <QImageWriter>

#include <algorithm>

const std::vector<EncoderInfo>& ImageEncoders() {
  static const std::vector<EncoderInfo> encoders = {
      {"image/jpeg", "jpeg", {"*.jpg", "*.jpeg", "*.jpe", "*.jfif"}, {EncoderParameterKind::Quality}},
      {"image/tiff", "tiff", {"*.tif", "*.tiff"}, {EncoderParameterKind::Compression, EncoderParameterKind::ColorDepth}},
      {"image/png", "png", {"*.png"}, {}},
      {"image/bmp", "bmp", {"*.bmp"}, {}},
  };
  return encoders;
}

std::optional<EncoderInfo> FindEncoder(const QString& mimeType) {
  for (const EncoderInfo& encoder : ImageEncoders())
    if (encoder.mimeType.compare(mimeType, Qt::CaseInsensitive) == 0) return encoder;
  return std::nullopt;
}

static bool Applies(const EncoderInfo& encoder, const EncoderParameter& parameter) {
  return std::find(encoder.parameters.begin(), encoder.parameters.end(), parameter.kind) != encoder.parameters.end();
}

GpStatus SaveImageToFile(const GpBitmap& bitmap, const QString& path, const QString& mimeType,
                         const std::vector<EncoderParameter>& parameters) {
  const auto encoder = FindEncoder(mimeType);
  if (!encoder) return UnknownImageFormat;
  QImageWriter writer(path, encoder->format);
  for (const EncoderParameter& parameter : parameters) {
    if (!Applies(*encoder, parameter)) return InvalidParameter;
    if (parameter.kind == EncoderParameterKind::Quality) {
      if (parameter.value < 0 || parameter.value > 100) return InvalidParameter;
      writer.setQuality(parameter.value);
    } else if (parameter.kind == EncoderParameterKind::Compression) {
      writer.setCompression(parameter.value == EncoderValueCompressionLZW ? 1 : 0);
    } else if (parameter.value != 24) {
      return InvalidParameter;  // pictures are written with 8 bits per sample
    }
  }
  const QImage pixels = bitmap.Pixels();
  if (pixels.isNull()) return OutOfMemory;
  return writer.write(pixels) ? Ok : Win32Error;
}
