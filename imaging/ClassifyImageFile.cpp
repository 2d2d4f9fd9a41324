#include "imaging/ClassifyImageFile.h"

#include "imaging/DecoderCodes.h"
#include "imaging/GdiplusDecoder.h"
#include "platform/base/RegularFile.h"

#include <QFileInfo>

uint16_t ClassifyImageFile(const QString& path) {
  // A FIFO, socket, device or folder with a picture's name is no picture (a missing file is
  // still classified by its name).
  if (regular_file::IsOtherThanRegular(path)) return 0;
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == "jpeg" || extension == "jpg" || extension == "jpe") return kCodeJpeg;
  if (extension == "tiff" || extension == "tif") {
    GdiplusDecoder decoder;
    return decoder.PassesTiffLayoutTest(path) ? kCodeCameraTiff : kCodeTiff;
  }
  if (extension == "kd2") return kCodeRawKd2;
  if (extension == "kdr") return kCodeRawKdr;
  return 0;
}
