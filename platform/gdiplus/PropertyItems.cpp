#include "platform/gdiplus/PropertyItems.h"

#include "platform/gdiplus/ExifPlacement.h"
#include "platform/gdiplus/Exiv2File.h"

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

}  // namespace

FileMetadata ReadFileMetadata(const QString& path) {
  FileMetadata metadata;
  try {
    const auto image = exiv2_file::Open(path);
    if (!image.get()) return metadata;
    image->readMetadata();
    for (const Exiv2::Exifdatum& datum : image->exifData()) {
      if (!gdiplus_internal::IsPropertyGroup(datum.groupName())) continue;
      metadata.items.emplace(datum.tag(), ItemOf(datum));
    }
    // A JPEG keeps its profile in APP2 segments rather than among the Exif items.
    if (!metadata.items.count(kIccProfileTag) && image->iccProfileDefined()) {
      const Exiv2::DataBuf* profile = image->iccProfile();
      metadata.items.emplace(kIccProfileTag, PropertyItem{kIccProfileTag, PropertyTagTypeUndefined,
                                                          QByteArray(reinterpret_cast<const char*>(profile->pData_),
                                                                     qsizetype(profile->size_))});
    }
    const Exiv2::DataBuf thumbnail = Exiv2::ExifThumbC(image->exifData()).copy();
    if (thumbnail.size_ > 0)
      metadata.exifThumbnail = QByteArray(reinterpret_cast<const char*>(thumbnail.pData_), qsizetype(thumbnail.size_));
  } catch (const std::exception&) {
    metadata = {};
  }
  return metadata;
}

std::map<uint32_t, PropertyItem> ReadPropertyItems(const QString& path) { return ReadFileMetadata(path).items; }
