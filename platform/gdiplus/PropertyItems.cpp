#include "platform/gdiplus/PropertyItems.h"

#include <exiv2/exiv2.hpp>

std::map<uint32_t, PropertyItem> ReadPropertyItems(const QString& path) {
  std::map<uint32_t, PropertyItem> items;
  try {
    // A plain file reader: a path never makes the metadata library go to the network.
    Exiv2::BasicIo::AutoPtr file(new Exiv2::FileIo(path.toStdString()));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file);
    if (!image.get()) return items;
    image->readMetadata();
    for (const Exiv2::Exifdatum& datum : image->exifData()) {
      const std::string group = datum.groupName();
      if (group != "Image" && group != "Photo") continue;
      PropertyItem item;
      item.id = datum.tag();
      item.type = uint16_t(datum.typeId());
      item.value = QByteArray(qsizetype(datum.size()), '\0');
      if (datum.size() > 0) datum.copy(reinterpret_cast<Exiv2::byte*>(item.value.data()), Exiv2::littleEndian);
      // ASCII values end with their terminating zero, as stored in the file.
      if (item.type == PropertyTagTypeASCII && !item.value.endsWith('\0')) item.value.append('\0');
      items.emplace(item.id, std::move(item));
    }
  } catch (const std::exception&) {
    items.clear();
  }
  return items;
}
