#include "platform/gdiplus/PropertyWriting.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/RegularFile.h"
#include "platform/gdiplus/ExifPlacement.h"
#include "platform/gdiplus/PropertyItems.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <limits>

namespace {

using gdiplus_internal::GroupOfTag;

inline constexpr QSize kThumbnailBounds(160, 120);
inline constexpr uint16_t kResolutionUnitInch = 2;

void EraseTag(Exiv2::ExifData& exif, uint32_t tag) {
  const std::string group = GroupOfTag(tag);
  for (auto datum = exif.begin(); datum != exif.end();)
    datum = datum->tag() == tag && datum->groupName() == group ? exif.erase(datum) : std::next(datum);
}

void DropAllItems(Exiv2::ExifData& exif) {
  for (auto datum = exif.begin(); datum != exif.end();)
    datum = gdiplus_internal::IsPropertyGroup(datum->groupName()) || datum->groupName() == "Iop" ||
                    datum->groupName() == "Thumbnail"
                ? exif.erase(datum)
                : std::next(datum);
}

void SetItem(Exiv2::Image& image, const PropertyItem& item) {
  const auto* bytes = reinterpret_cast<const Exiv2::byte*>(item.value.constData());
  if (item.id == kIccProfileTag) {
    // Checked against the length its header states: a damaged profile written into a JPEG
    // makes every later reading of the file's metadata fail.
    Exiv2::DataBuf profile(bytes, long(item.value.size()));
    image.setIccProfile(profile, true);
    return;
  }
  EraseTag(image.exifData(), item.id);
  const auto value = Exiv2::Value::create(Exiv2::TypeId(item.type));
  if (value->read(bytes, long(item.value.size()), Exiv2::littleEndian) != 0) throw Exiv2::Error(Exiv2::kerInvalidTypeValue);
  image.exifData().add(Exiv2::ExifKey(uint16_t(item.id), GroupOfTag(item.id)), value.get());
}

QByteArray ThumbnailJpeg(const QImage& picture) {
  const QImage small = picture.scaled(kThumbnailBounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(75);
  if (!writer.write(small.convertToFormat(QImage::Format_RGB32))) return {};
  return jpeg;
}

void ApplyChanges(Exiv2::Image& image, const PropertyChanges& changes) {
  Exiv2::ExifData& exif = image.exifData();
  if (changes.dropAllItems) DropAllItems(exif);
  if (changes.dropThumbnail) Exiv2::ExifThumb(exif).erase();
  for (uint32_t tag : changes.removed) {
    if (tag == kIccProfileTag) image.clearIccProfile();
    EraseTag(exif, tag);
  }
  for (const PropertyItem& item : changes.items) SetItem(image, item);
  if (!changes.thumbnailSource.isNull() && image.mimeType() == "image/jpeg") {
    const QByteArray jpeg = ThumbnailJpeg(changes.thumbnailSource);
    if (jpeg.isEmpty()) throw Exiv2::Error(Exiv2::kerErrorMessage, "the thumbnail could not be made");
    // The thumbnail directory states its resolution, as the Exif standard requires.
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()),
                                            {72, 1}, {72, 1}, kResolutionUnitInch);
  }
}

// Whether the written bytes give back any of the items set. Into some damaged files Exiv2 writes
// metadata its own reader no longer finds: replacing the file would lose its metadata while the
// change reported success. (Not every item need come back as set: a TIFF keeps the tags that
// describe its pixels.)
bool AnyItemReadsBack(const Exiv2::DataBuf& bytes, const std::vector<PropertyItem>& items) {
  if (items.empty()) return true;
  const auto written = Exiv2::ImageFactory::open(bytes.pData_, bytes.size_);
  if (!written.get()) return false;
  const FileMetadata metadata = ReadImageMetadata(*written);
  return std::any_of(items.begin(), items.end(), [&](const PropertyItem& item) {
    const auto found = metadata.items.find(item.id);
    return found != metadata.items.end() && found->second.value == item.value;
  });
}

// Writes `bytes` beside `path` with `path`'s mode and renames it over `path`.
bool ReplaceFile(const QString& path, const Exiv2::DataBuf& bytes, QString* reason) {
  struct stat existing {};
  if (::stat(QFile::encodeName(path).constData(), &existing) != 0) {
    if (reason) *reason = file_renaming::Reason(errno);
    return false;
  }
  QString temporary;
  const int fd = file_renaming::CreateBeside(path, temporary);
  if (fd < 0) {
    if (reason) *reason = file_renaming::Reason(errno);
    return false;
  }
  int error = 0;
  for (long written = 0; written < bytes.size_ && !error;) {
    const ssize_t step = ::write(fd, bytes.pData_ + written, size_t(bytes.size_ - written));
    if (step < 0 && errno != EINTR) error = errno;
    if (step > 0) written += step;
  }
  if (!error && ::fchmod(fd, existing.st_mode & 07777) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error) error = file_renaming::Rename(temporary, path, true);
  if (error) {
    ::unlink(QFile::encodeName(temporary).constData());
    if (reason) *reason = file_renaming::Reason(error);
  }
  return error == 0;
}

}  // namespace

GpStatus ChangePropertyItems(const QString& path, const PropertyChanges& changes, QString* reason) {
  int error = 0;
  const std::optional<QByteArray> read = regular_file::ReadAll(path, std::numeric_limits<qint64>::max(), &error);
  if (!read) {
    if (reason) *reason = file_renaming::Reason(error);
    return error == ENOENT ? FileNotFound : Win32Error;
  }
  const QByteArray& original = *read;
  try {
    const auto image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(original.constData()), long(original.size()));
    if (!image.get()) return UnknownImageFormat;
    image->readMetadata();
    ApplyChanges(*image, changes);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.open();
    const Exiv2::DataBuf changed = io.read(long(io.size()));
    io.close();
    if (!AnyItemReadsBack(changed, changes.items))
      throw Exiv2::Error(Exiv2::kerErrorMessage, "the changed metadata would not read back");
    return ReplaceFile(path, changed, reason) ? Ok : Win32Error;
  } catch (const std::exception& error) {
    if (reason) *reason = QString::fromStdString(error.what());
    return GenericError;
  }
}
