#include "platform/camerasdk/ConvertedFile.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
#include "platform/camerasdk/CameraSdk.h"
#include "platform/gdiplus/Exiv2File.h"

#include <QFile>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace camerasdk {

namespace {

// Main-directory tags that describe the shot rather than the file's layout.
const char* const kShotTags[] = {"Exif.Image.Make", "Exif.Image.Model", "Exif.Image.DateTime", "Exif.Image.Copyright",
                                 "Exif.Image.Artist"};

// Keeps the Photo group and the listed tags; other main-directory tags would describe the source's
// own layout, not the new file. Exiv2's exceptions pass through to WriteExif, which turns them
// into false.
Exiv2::ExifData ShotExif(const QString& sourcePath) {
  Exiv2::ExifData kept;
  const auto source = exiv2_file::Open(sourcePath);
  source->readMetadata();
  for (const Exiv2::Exifdatum& datum : source->exifData()) {
    const bool shotTag = std::find(std::begin(kShotTags), std::end(kShotTags), datum.key()) != std::end(kShotTags);
    if (datum.groupName() == "Photo" || shotTag) kept.add(datum);
  }
  return kept;
}

// The resolution the pixels were written with, in whole dots per inch.
Exiv2::URational DotsPerInch(int dotsPerMeter) {
  return {uint32_t(std::max(1L, std::lround(dotsPerMeter * 0.0254))), 1};
}

// What a JPEG's main directory holds besides: its resolution (otherwise only in its JFIF header)
// and how its colour samples sit. A TIFF's own tags say the same already.
void AddJpegDirectoryItems(const QImage& pixels, Exiv2::ExifData& exif) {
  exif["Exif.Image.XResolution"] = DotsPerInch(pixels.dotsPerMeterX());
  exif["Exif.Image.YResolution"] = DotsPerInch(pixels.dotsPerMeterY());
  exif["Exif.Image.ResolutionUnit"] = uint16_t(2);     // inches
  exif["Exif.Image.YCbCrPositioning"] = uint16_t(1);  // centred
}

bool WriteExif(const QString& sourcePath, const QImage& pixels, ConvertedFormat format, int32_t orientation,
               const QString& path) {
  try {
    Exiv2::ExifData exif = ShotExif(sourcePath);
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    if (format == ConvertedFormat::Jpeg) AddJpegDirectoryItems(pixels, exif);
    const auto target = exiv2_file::OpenOwnFile(path);
    target->readMetadata();
    target->setExifData(exif);
    target->writeMetadata();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool WritePixels(const QImage& pixels, ConvertedFormat format, int32_t quality, QIODevice& device) {
  QImageWriter writer(&device, format == ConvertedFormat::Jpeg ? "jpeg" : "tiff");
  // Maps 1 … 10 onto Qt's percentage scale: 8 becomes 80, while 0 is clamped to 1 and gives 10.
  if (format == ConvertedFormat::Jpeg) writer.setQuality(std::clamp(quality, 1, 10) * 10);
  return writer.write(pixels);
}

}  // namespace

int32_t WriteConvertedFile(const QImage& pixels, ConvertedFormat format, int32_t quality, const QString& sourcePath,
                           int32_t orientation, const QString& targetPath) {
  // Created beside the target with a fresh name (never an existing file or link), so the
  // rename at the end is atomic and cannot be redirected.
  QString temporary;
  const int fd = file_renaming::CreateBeside(targetPath, temporary);
  if (fd < 0) return kSdkWriteFailed;
  QFile device;
  bool written = device.open(fd, QIODevice::WriteOnly, QFile::DontCloseHandle) &&
                 WritePixels(pixels, format, quality, device) && device.flush();
  device.close();
  written = written && WriteExif(sourcePath, pixels, format, orientation, temporary) && ::fchmod(fd, 0644) == 0;
  if (!written) {
    ::close(fd);
    ::unlink(NativeName(temporary).constData());
    return kSdkWriteFailed;
  }
  return file_renaming::Publish(fd, temporary, targetPath, true) == 0 ? kSdkOk : kSdkWriteFailed;
}

}  // namespace camerasdk
