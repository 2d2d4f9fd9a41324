#pragma once

// Picture encoders by MIME type, with the parameters each accepts, and saving.

#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/GpBitmap.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

enum class EncoderParameterKind { Quality, Compression, ColorDepth };
// Compression values of the TIFF encoder.
enum EncoderValue : int { EncoderValueCompressionLZW = 2, EncoderValueCompressionNone = 6 };

struct EncoderInfo {
  QUuid classId;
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
// The encoder whose MIME type equals `mimeType` exactly (case matters: "image/JPEG" names none).
std::optional<EncoderInfo> FindEncoder(const QString& mimeType);
// Its index among ImageEncoders(), with its class identifier in `classId` when given; -1 when
// no encoder matches.
int FindEncoder(const QString& mimeType, QUuid* classId);

// Writes the picture's active frame, turned, with the encoder of `mimeType`. Parameters the
// encoder does not take are refused.
GpStatus SaveImageToFile(const GpBitmap& bitmap, const QString& path, const QString& mimeType,
                         const std::vector<EncoderParameter>& parameters = {});
