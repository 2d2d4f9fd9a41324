#include "platform/gdiplus/PropertyWriting.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"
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
#include <map>
#include <optional>
#include <set>

namespace {

using gdiplus_internal::GroupOfTag;

inline constexpr QSize kThumbnailBounds(160, 120);
inline constexpr uint16_t kResolutionUnitInch = 2;

// Erases each copy of the tag in the group the writer files it under; a copy in another group
// stays. Since erase() already returns the next position, the loop advances only past entries it
// keeps.
void EraseTag(Exiv2::ExifData& exif, uint32_t tag) {
  const std::string group = GroupOfTag(tag);
  for (auto datum = exif.begin(); datum != exif.end();)
    datum = datum->tag() == tag && datum->groupName() == group ? exif.erase(datum) : std::next(datum);
}

// The interoperability and thumbnail directories go too, although they are not shown as property
// items. A colour profile that the image holds outside its Exif data is not touched here.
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
    // Throws when the check fails, which abandons the whole change before anything reaches the
    // disk.
    image.setIccProfile(profile, true);
    return;
  }
  // ExifData::add() does not look for duplicates, so the old entry has to go first.
  EraseTag(image.exifData(), item.id);
  const auto value = Exiv2::Value::create(Exiv2::TypeId(item.type));
  if (value->read(bytes, long(item.value.size()), Exiv2::littleEndian) != 0) throw Exiv2::Error(Exiv2::kerInvalidTypeValue);
  image.exifData().add(Exiv2::ExifKey(uint16_t(item.id), GroupOfTag(item.id)), value.get());
}

QByteArray ThumbnailJpeg(const QImage& picture) {
  // A 4000 x 3000 picture becomes 160 x 120, and a 3000 x 4000 one 90 x 120.
  const QImage small = picture.scaled(kThumbnailBounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(75);
  if (!writer.write(small.convertToFormat(QImage::Format_RGB32))) return {};
  return jpeg;
}

// The order decides the outcome: dropping and removing come before setting, so an item both
// removed and set ends up set, and a new thumbnail survives dropThumbnail.
void ApplyChanges(Exiv2::Image& image, const PropertyChanges& changes) {
  Exiv2::ExifData& exif = image.exifData();
  if (changes.dropAllItems) DropAllItems(exif);
  if (changes.dropThumbnail) Exiv2::ExifThumb(exif).erase();
  for (uint32_t tag : changes.removed) {
    // The profile can be held apart from the Exif data or as an ordinary tag in it, so both places
    // are cleared.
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

// The formats of this program's pictures. Exiv2 opens others too (an XMP sidecar, a PNG, its
// own .exv) and rewrites them in their own format: none of them is a picture to change.
bool IsPictureFormat(int imageType) {
  return imageType == Exiv2::ImageType::jpeg || imageType == Exiv2::ImageType::tiff;
}

// The tags a TIFF keeps from its own main directory whatever is set, as Exiv2 writes it: they
// describe how its pixels are stored (its resolution among them).
bool IsTiffLayoutTag(uint32_t tag) {
  static const std::set<uint32_t> kTags = {
      254,   255,   256,   257,   258,   259,   262,   266,   273,   277,   278,   279,   282,   283,
      284,   290,   291,   292,   293,   296,   297,   301,   317,   318,   319,   320,   321,   322,
      323,   324,   325,   332,   333,   334,   336,   337,   338,   339,   340,   341,   342,   343,
      344,   345,   346,   347,   512,   513,   514,   515,   517,   518,   519,   520,   521,   529,
      530,   531,   532,   33421, 33422, 34852, 34856, 37122, 37399};
  return kTags.count(tag) && GroupOfTag(tag) == "Image";
}

// The metadata of a file's bytes, or nothing when they are no longer a file of `imageType`.
// Metadata that cannot be read throws, as Exiv2 does.
std::optional<FileMetadata> MetadataOf(const Exiv2::byte* bytes, long size, int imageType) {
  const auto image = Exiv2::ImageFactory::open(bytes, size);
  if (!image.get() || image->imageType() != imageType) return std::nullopt;
  image->readMetadata();
  return ReadImageMetadata(*image);
}

// Whether the written bytes are a picture of the original's format that gives back every item
// set. Into some damaged files Exiv2 writes metadata its own reader no longer finds, or only
// part of it: replacing the file would lose metadata while the change reported success. The one
// exception is a TIFF's layout tag, which the TIFF keeps as it had it.
bool EveryItemReadsBack(const QByteArray& original, int imageType, const Exiv2::DataBuf& bytes,
                        const std::vector<PropertyItem>& items) {
  const auto written = MetadataOf(bytes.pData_, bytes.size_, imageType);
  if (!written) return false;
  std::map<uint32_t, const PropertyItem*> set;  // of items of one tag, the last is the one set
  for (const PropertyItem& item : items) set[item.id] = &item;
  std::optional<FileMetadata> before;
  for (const auto& [id, item] : set) {
    const auto found = written->items.find(id);
    if (found != written->items.end() && found->second.value == item->value) continue;
    if (imageType != Exiv2::ImageType::tiff || !IsTiffLayoutTag(id)) return false;
    if (!before)
      before = MetadataOf(reinterpret_cast<const Exiv2::byte*>(original.constData()), long(original.size()), imageType);
    if (!before) return false;
    const auto kept = before->items.find(id);
    const bool keptAsItWas = kept == before->items.end()
                                 ? found == written->items.end()
                                 : found != written->items.end() && found->second.value == kept->second.value;
    if (!keptAsItWas) return false;
  }
  return true;
}

// Writes `bytes` beside `path` with `path`'s mode and renames it over `path`.
bool ReplaceFile(const QString& path, const Exiv2::DataBuf& bytes, QString* reason) {
  struct stat existing {};
  int error = ::stat(NativeName(path).constData(), &existing) == 0 ? 0 : errno;
  if (!error)
    error = file_renaming::ReplaceFileWith(
        path, QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.pData_), qsizetype(bytes.size_)));
  if (error && reason) *reason = file_renaming::Reason(error);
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
    if (!image.get() || !IsPictureFormat(image->imageType())) {
      if (reason) *reason = QStringLiteral("not a JPEG or TIFF picture");
      return UnknownImageFormat;
    }
    image->readMetadata();
    ApplyChanges(*image, changes);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.open();
    const Exiv2::DataBuf changed = io.read(long(io.size()));
    io.close();
    if (!EveryItemReadsBack(original, image->imageType(), changed, changes.items))
      throw Exiv2::Error(Exiv2::kerErrorMessage, "the changed metadata would not read back");
    return ReplaceFile(path, changed, reason) ? Ok : Win32Error;
  } catch (const std::exception& error) {
    if (reason) *reason = QString::fromStdString(error.what());
    return GenericError;
  }
}
