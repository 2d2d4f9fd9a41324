#include "platform/camerasdk/ConvertedFile.h"

#include "platform/camerasdk/CameraSdk.h"
#include "platform/gdiplus/Exiv2File.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace camerasdk {

namespace {

// Main-directory tags that describe the shot rather than the file's layout.
const char* const kShotTags[] = {"Exif.Image.Make", "Exif.Image.Model", "Exif.Image.DateTime", "Exif.Image.Copyright",
                                 "Exif.Image.Artist"};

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
  if (format == ConvertedFormat::Jpeg) writer.setQuality(std::clamp(quality, 1, 10) * 10);
  return writer.write(pixels);
}

}  // namespace

int32_t WriteConvertedFile(const QImage& pixels, ConvertedFormat format, int32_t quality, const QString& sourcePath,
                           int32_t orientation, const QString& targetPath) {
  const QFileInfo target(targetPath);
  // Created beside the target with a fresh name (never an existing file or link), so the
  // rename below is atomic and cannot be redirected.
  QTemporaryFile temporary(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
  if (!temporary.open()) return kSdkWriteFailed;
  if (!WritePixels(pixels, format, quality, temporary) || !temporary.flush()) return kSdkWriteFailed;
  temporary.close();
  if (!WriteExif(sourcePath, pixels, format, orientation, temporary.fileName())) return kSdkWriteFailed;
  temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(targetPath).constData()) != 0)
    return kSdkWriteFailed;
  temporary.setAutoRemove(false);
  return kSdkOk;
}

}  // namespace camerasdk
