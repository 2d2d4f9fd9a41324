// The Exif reader and the shooting-information texts: any JPEG or TIFF reads without harm,
// and every formatting function takes any pair of stored numbers (Exif rationals are 32-bit
// and a hostile file chooses both halves).
#include "imaging/GdiplusDecoder.h"
#include "imaging/ShootingInfoFormat.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>

namespace {

void FormatNumbers(const uint8_t* data, size_t size) {
  int32_t n[2] = {};
  std::memcpy(n, data, std::min(size, sizeof n));
  const uint32_t u[2] = {uint32_t(n[0]), uint32_t(n[1])};
  FormatExposureTime(u[0], u[1]);
  FormatExifExposureBias(n[0], n[1]);
  FormatCameraExposureBias(n[0], n[1]);
  // The quotients are formatted only for a denominator the readers have checked is not 0.
  if (n[1] != 0) {
    FormatAperture(u[0], u[1]);
    FormatFocalLength(u[0], u[1]);
    FormatSubjectDistance(u[0], u[1]);
  }
  FormatCameraDate(n[0], n[1], n[0] >> 8, n[1] >> 8, n[0] >> 16, n[1] >> 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  if (!CurrentResources()) SetCurrentResources(ResourceLibrary::Load("409"));
  FormatNumbers(data, size);
  // The first byte chooses the file's name, so both kinds of container reach the reader.
  const bool tiff = size > 0 && (data[0] & 1);
  const QString path = fuzz::WriteInput(tiff ? "input.tif" : "input.jpg", data, size);
  GdiplusDecoder decoder;
  ShootingInfo info;
  decoder.ReadExifInfo(path, info);
  return 0;
}
