#include "platform/gdiplus/PropertyItems.h"

#include "platform/gdiplus/ExifPlacement.h"
#include "platform/gdiplus/Exiv2File.h"
#include "platform/colour/JpegIccChunks.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

namespace {

PropertyItem ItemOf(const Exiv2::Exifdatum& datum) {
  PropertyItem item;
  item.id = datum.tag();
  item.type = uint16_t(datum.typeId());
  item.value = QByteArray(qsizetype(datum.size()), '\0');
  if (datum.size() > 0) datum.copy(reinterpret_cast<Exiv2::byte*>(item.value.data()), Exiv2::littleEndian);
  // ASCII values end with their terminating zero, as stored in the file.
  if (item.type == PropertyTagTypeASCII && !item.value.endsWith('\0')) item.value.append('\0');
  return item;
}

// Where a datum stands as an item: in the directory the writer places its tag in (home), in
// another property directory (stray), or not at all.
enum class Placement { Home, Stray, None };

Placement PlacementOf(const Exiv2::Exifdatum& datum) {
  if (!gdiplus_internal::IsPropertyGroup(datum.groupName())) return Placement::None;
  const std::string home = gdiplus_internal::GroupOfTag(datum.tag());
  if (datum.groupName() == home) return Placement::Home;
  // Tags 0 to 26 are GPS items only in the GPS directory; elsewhere those numbers mean
  // something else.
  return home == "GPSInfo" ? Placement::None : Placement::Stray;
}

// A tag the file holds in several directories is the item from its home directory, so an item
// set by the writer reads back as set; a stray copy shows only when the home one is missing.
void AddItems(const Exiv2::ExifData& exif, std::map<uint32_t, PropertyItem>& items) {
  for (const Placement wanted : {Placement::Home, Placement::Stray})
    for (const Exiv2::Exifdatum& datum : exif)
      if (PlacementOf(datum) == wanted) items.emplace(datum.tag(), ItemOf(datum));
}

// A JPEG's profile from its APP2 chunks in their stated order (Exiv2 joins them in the order
// the file holds them); nullopt when it has none or an unusable set.
std::optional<QByteArray> OrderedJpegProfile(Exiv2::Image& image) {
  Exiv2::BasicIo& io = image.io();
  if (io.open() != 0) return std::nullopt;
  std::optional<QByteArray> profile;
  if (const Exiv2::byte* bytes = io.mmap(false))
    profile = JpegIccProfile(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(io.size())));
  io.munmap();
  io.close();
  return profile;
}

QByteArray InteropIndexOf(const Exiv2::ExifData& exif) {
  const auto found = exif.findKey(Exiv2::ExifKey("Exif.Iop.InteroperabilityIndex"));
  return found == exif.end() ? QByteArray() : QByteArray::fromStdString(found->toString()).trimmed();
}

}  // namespace

FileMetadata ReadFileMetadata(const QString& path) {
  try {
    const auto image = exiv2_file::Open(path);
    return image.get() ? ReadImageMetadata(*image) : FileMetadata{};
  } catch (const std::exception&) {
    return {};
  }
}

FileMetadata ReadImageMetadata(Exiv2::Image& image) {
  FileMetadata metadata;
  try {
    image.readMetadata();
    AddItems(image.exifData(), metadata.items);
    metadata.interopIndex = InteropIndexOf(image.exifData());
    // A JPEG keeps its profile in APP2 segments rather than among the Exif items.
    if (image.mimeType() == "image/jpeg") {
      metadata.items.erase(kIccProfileTag);
      if (const auto profile = OrderedJpegProfile(image))
        metadata.items.emplace(kIccProfileTag, PropertyItem{kIccProfileTag, PropertyTagTypeUndefined, *profile});
    } else if (!metadata.items.count(kIccProfileTag) && image.iccProfileDefined()) {
      const Exiv2::DataBuf* profile = image.iccProfile();
      metadata.items.emplace(kIccProfileTag, PropertyItem{kIccProfileTag, PropertyTagTypeUndefined,
                                                          QByteArray(reinterpret_cast<const char*>(profile->pData_),
                                                                     qsizetype(profile->size_))});
    }
    const Exiv2::DataBuf thumbnail = Exiv2::ExifThumbC(image.exifData()).copy();
    if (thumbnail.size_ > 0)
      metadata.exifThumbnail = QByteArray(reinterpret_cast<const char*>(thumbnail.pData_), qsizetype(thumbnail.size_));
  } catch (const std::exception&) {
    metadata = {};
  }
  return metadata;
}

std::map<uint32_t, PropertyItem> ReadPropertyItems(const QString& path) { return ReadFileMetadata(path).items; }
