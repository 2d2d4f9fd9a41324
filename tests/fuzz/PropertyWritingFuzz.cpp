// The metadata writer: changing the items of any JPEG or TIFF either succeeds, and the file
// then is still one and reads back with the items set, or fails and leaves the file byte for
// byte as it was. Any other file (an XMP packet, say, which Exiv2 opens too) is refused.
// The input's first byte chooses the changes, the rest is the file.
#include "platform/gdiplus/PropertyItems.h"
#include "platform/gdiplus/PropertyWriting.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RationalValue.h"

#include <QFile>

namespace {

constexpr uint32_t kOrientationTag = 274;

PropertyItem Item(uint32_t id, uint16_t type, const QByteArray& value) { return {id, type, value}; }

// A colour profile as another picture would give it: its header starts with its own length.
QByteArray IccProfile() {
  QByteArray profile(132, '\0');
  profile[3] = char(profile.size());
  profile.replace(36, 4, "acsp");
  return profile;
}

// What the program changes: the turn, the date, the artist, a GPS and an Exif item, the colour
// profile, the thumbnail, and the clearing of everything. (A TIFF keeps its own layout tags,
// its resolution among them, whatever is set: they describe its pixels.)
PropertyChanges ChangesOf(uint8_t choice) {
  PropertyChanges changes;
  changes.dropAllItems = choice & 1;
  changes.dropThumbnail = choice & 2;
  if (choice & 4) changes.thumbnailSource = QImage(200, 100, QImage::Format_RGB32);
  if (choice & 4) changes.thumbnailSource.fill(Qt::darkCyan);
  if (choice & 8) changes.removed = {kIccProfileTag, kOrientationTag};
  if (choice & 16) changes.items.push_back(Item(kIccProfileTag, PropertyTagTypeUndefined, IccProfile()));
  if (choice & 32) {
    changes.items.push_back(Item(kOrientationTag, PropertyTagTypeShort, QByteArray("\x06\x00", 2)));
    changes.items.push_back(Item(306, PropertyTagTypeASCII, QByteArray("2024:05:01 13:45:09", 20)));
    changes.items.push_back(Item(315, PropertyTagTypeASCII, QByteArray("Photographer", 13)));
    changes.items.push_back(Item(1, PropertyTagTypeASCII, QByteArray("N", 2)));
    changes.items.push_back(Item(33434, PropertyTagTypeRational, RationalValue(1, 250)));
  }
  return changes;
}

// "jpeg" or "tiff" by the file's signature, as Exiv2 tells them; empty for anything else.
const char* PictureFormat(const QByteArray& file) {
  if (file.startsWith("\xff\xd8")) return "jpeg";
  if (file.startsWith(QByteArray("II*\0", 4)) || file.startsWith(QByteArray("MM\0*", 4))) return "tiff";
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();  // the thumbnail is encoded through Qt's image writers
  fuzz::ByteReader input(data, size);
  const PropertyChanges changes = ChangesOf(input.Byte());
  const QByteArray original = input.Rest();
  const QString path = fuzz::WriteInput("picture", reinterpret_cast<const uint8_t*>(original.constData()),
                                        size_t(original.size()));
  if (ChangePropertyItems(path, changes) != Ok) {
    FUZZ_CHECK(fuzz::ReadWhole(path) == original);
    return 0;
  }
  FUZZ_CHECK(*PictureFormat(original) != '\0');
  FUZZ_CHECK(QByteArray(PictureFormat(fuzz::ReadWhole(path))) == PictureFormat(original));
  const FileMetadata written = ReadFileMetadata(path);
  for (const PropertyItem& item : changes.items) {
    const auto found = written.items.find(item.id);
    FUZZ_CHECK(found != written.items.end() && found->second.value == item.value);
  }
  return 0;
}
