/*
 * Holds a fixed table of four picture encoders and writes a bitmap to disk through Qt's image
 * writer with one of them. Saving looks up the MIME type, checks the parameters against that
 * encoder's list, decodes the pixels, and only then opens the target file. Each stage returns its
 * own status on failure.
 */
#include "platform/gdiplus/Encoders.h"

#include "platform/base/NativeName.h"

#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// Built on the first call and never changed afterwards, so the returned reference and the indexes
// from FindEncoder stay valid. Reordering the rows changes those indexes.
const std::vector<EncoderInfo>& ImageEncoders() {
  // The class identifiers are the platform's well-known ones for these encoders.
  static const std::vector<EncoderInfo> encoders = {
      {QUuid("{557cf401-1a04-11d3-9a73-0000f81ef32e}"), "image/jpeg", "jpeg", {"*.jpg", "*.jpeg", "*.jpe", "*.jfif"},
       {EncoderParameterKind::Quality}},
      {QUuid("{557cf405-1a04-11d3-9a73-0000f81ef32e}"), "image/tiff", "tiff", {"*.tif", "*.tiff"},
       {EncoderParameterKind::Compression, EncoderParameterKind::ColorDepth}},
      {QUuid("{557cf406-1a04-11d3-9a73-0000f81ef32e}"), "image/png", "png", {"*.png"}, {}},
      {QUuid("{557cf400-1a04-11d3-9a73-0000f81ef32e}"), "image/bmp", "bmp", {"*.bmp"}, {}},
  };
  return encoders;
}

int FindEncoder(const QString& mimeType, QUuid* classId) {
  const std::vector<EncoderInfo>& encoders = ImageEncoders();
  for (size_t index = 0; index < encoders.size(); ++index) {
    if (encoders[index].mimeType != mimeType) continue;
    // Written only on a match; when -1 is returned, the caller's value is left untouched.
    if (classId) *classId = encoders[index].classId;
    return int(index);
  }
  return -1;
}

std::optional<EncoderInfo> FindEncoder(const QString& mimeType) {
  const int index = FindEncoder(mimeType, nullptr);
  if (index < 0) return std::nullopt;
  return ImageEncoders()[size_t(index)];
}

// PNG and BMP have empty lists, so any parameter given for them is refused.
static bool Applies(const EncoderInfo& encoder, const EncoderParameter& parameter) {
  return std::find(encoder.parameters.begin(), encoder.parameters.end(), parameter.kind) != encoder.parameters.end();
}

GpStatus SaveImageToFile(const GpBitmap& bitmap, const QString& path, const QString& mimeType,
                         const std::vector<EncoderParameter>& parameters) {
  const auto encoder = FindEncoder(mimeType);
  if (!encoder) return UnknownImageFormat;
  // -1 means not given and leaves the writer's default; a repeated parameter takes its last value.
  int quality = -1, compression = -1;
  for (const EncoderParameter& parameter : parameters) {
    if (!Applies(*encoder, parameter)) return InvalidParameter;
    if (parameter.kind == EncoderParameterKind::Quality) {
      if (parameter.value < 0 || parameter.value > 100) return InvalidParameter;
      quality = parameter.value;
    } else if (parameter.kind == EncoderParameterKind::Compression) {
      // LZW (2) becomes 1; any other value, such as 6, becomes 0.
      compression = parameter.value == EncoderValueCompressionLZW ? 1 : 0;
    } else if (parameter.value != 24) {
      return InvalidParameter;  // pictures are written with 8 bits per sample
    }
  }
  const QImage pixels = bitmap.Pixels();
  if (pixels.isNull()) return OutOfMemory;
  // Opened from the name's own bytes (Qt's path classes would name another file when they are
  // no valid UTF-8), never through a link planted at the name; only once the call is sound.
  const int fd = ::open(NativeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Win32Error;
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle)) {
    ::close(fd);
    return Win32Error;
  }
  QImageWriter writer(&file, encoder->format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  // Flushing before the status is chosen lets a failed write of buffered data be reported.
  return writer.write(pixels) && file.flush() ? Ok : Win32Error;
}
