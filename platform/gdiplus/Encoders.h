#pragma once

// Picture encoders by MIME type, with the parameters each accepts, and saving.

#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/GpBitmap.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class EncoderParameterKind { Quality, Compression, ColorDepth };
// Compression values of the TIFF encoder.
enum EncoderValue : int { EncoderValueCompressionLZW = 2, EncoderValueCompressionNone = 6 };

struct EncoderInfo {
  QString mimeType;
  QByteArray format;
  QStringList extensions;
  std::vector<EncoderParameterKind> parameters;
};

struct EncoderParameter {
  EncoderParameterKind kind;
  int value;
};

const std::vector<EncoderInfo>& ImageEncoders();
std::optional<EncoderInfo> FindEncoder(const QString& mimeType);

// Writes the picture's active frame, turned, with the encoder of `mimeType`. Parameters the
// encoder does not take are refused.
GpStatus SaveImageToFile(const GpBitmap& bitmap, const QString& path, const QString& mimeType,
                         const std::vector<EncoderParameter>& parameters = {});
