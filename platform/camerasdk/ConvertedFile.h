#pragma once

// Writing a developed picture as a JPEG or TIFF file with the source's shooting information
// and a given orientation tag. The file appears whole or not at all: it is written as a
// temporary file beside the target and renamed over it.

#include <QImage>
#include <QString>

#include <cstdint>

namespace camerasdk {

enum class ConvertedFormat { Jpeg, Tiff };

// `quality` 1 … 10 for a JPEG. 0 or an SDK error code.
int32_t WriteConvertedFile(const QImage& pixels, ConvertedFormat format, int32_t quality, const QString& sourcePath,
                           int32_t orientation, const QString& targetPath);

}  // namespace camerasdk
