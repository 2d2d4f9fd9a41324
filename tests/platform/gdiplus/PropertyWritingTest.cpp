#include "platform/gdiplus/PropertyItems.h"
#include "platform/gdiplus/PropertyWriting.h"
#include "tests/support/RationalValue.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A profile whose header states its own length, as every ICC profile does.
QByteArray Profile(int size, int statedSize) {
  QByteArray profile(size, '\0');
  for (int i = 0; i < 4 && i < size; ++i) profile[i] = char(statedSize >> (8 * (3 - i)));
  return profile;
}

PropertyChanges SetProfile(const QByteArray& profile) {
  PropertyChanges changes;
  changes.items.push_back({kIccProfileTag, PropertyTagTypeUndefined, profile});
  return changes;
}

class PropertyWritingTest : public ::testing::TestWithParam<const char*> {
 protected:
  QString WritePicture() {
    const QString path = dir_ + "/picture." + GetParam();
    fixtures::PictureOptions options;
    options.exif = {fixtures::Ascii(272, "Model Z")};
    const QImage picture = fixtures::QuadrantPicture(16, 16);
    const bool written = QString(GetParam()) == "jpg" ? fixtures::WriteJpeg(path, picture, options)
                                                       : fixtures::WriteTiff(path, {picture}, options);
    EXPECT_TRUE(written);
    return path;
  }
  QString dir_ = testenv::MakeTempDir("property-writing");
};

// A colour profile carried over from another file is written only when it is one: a damaged
// one in a JPEG made every later reading of the file's metadata fail.
TEST_P(PropertyWritingTest, AMalformedColourProfileIsRefusedAndTheFileKept) {
  const QString path = WritePicture();
  for (const QByteArray& damaged : {Profile(2, 2), Profile(132, 4000), Profile(132, 0)}) {
    const QByteArray before = Contents(path);
    QString reason;
    EXPECT_NE(ChangePropertyItems(path, SetProfile(damaged), &reason), Ok) << damaged.size();
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(Contents(path), before);
  }
  const QByteArray profile = Profile(132, 132);
  ASSERT_EQ(ChangePropertyItems(path, SetProfile(profile)), Ok);
  const FileMetadata written = ReadFileMetadata(path);
  ASSERT_TRUE(written.items.count(kIccProfileTag));
  EXPECT_EQ(written.items.at(kIccProfileTag).value, profile);
  ASSERT_TRUE(written.items.count(272));
  EXPECT_EQ(written.items.at(272).value, QByteArray("Model Z\0", 8));
}

// A file may hold a tag in a directory it does not belong to: a main-directory tag numbered like
// a GPS item, an Exif-directory copy of a main-directory tag. GPS items come only from the GPS
// directory, and what the writer sets reads back as set, not as the stray copy.
TEST_P(PropertyWritingTest, ItemsAreReadFromTheDirectoryTheWriterPlacesThemIn) {
  constexpr uint16_t kGpsLatitudeRef = 1, kUniqueCameraModel = 50708;
  const QString path = WritePicture();
  ASSERT_TRUE(fixtures::WriteExif(path, {fixtures::Ascii(kGpsLatitudeRef, "main")}, "Image"));
  ASSERT_TRUE(fixtures::WriteExif(path, {fixtures::Ascii(kUniqueCameraModel, "stray")}, "Photo"));
  const FileMetadata before = ReadFileMetadata(path);
  EXPECT_FALSE(before.items.count(kGpsLatitudeRef));
  ASSERT_TRUE(before.items.count(kUniqueCameraModel));  // a stray copy still shows when alone
  EXPECT_EQ(before.items.at(kUniqueCameraModel).value, QByteArray("stray\0", 6));

  PropertyChanges changes;
  changes.items = {{kGpsLatitudeRef, PropertyTagTypeASCII, QByteArray("N\0", 2)},
                   {kUniqueCameraModel, PropertyTagTypeASCII, QByteArray("Camera Z\0", 9)}};
  ASSERT_EQ(ChangePropertyItems(path, changes), Ok);
  const FileMetadata written = ReadFileMetadata(path);
  for (const PropertyItem& item : changes.items) {
    ASSERT_TRUE(written.items.count(item.id)) << item.id;
    EXPECT_EQ(written.items.at(item.id).value, item.value) << item.id;
  }
}

// A TIFF keeps the tags that describe its pixels (its resolution among them) whatever is set;
// that is no loss, and everything else set reads back as set.
TEST_P(PropertyWritingTest, ATiffKeepingItsOwnLayoutTagsStillTakesTheOtherItems) {
  constexpr uint32_t kXResolution = 282, kArtist = 315;
  const QString path = WritePicture();
  const FileMetadata before = ReadFileMetadata(path);
  PropertyChanges changes;
  changes.items = {{kXResolution, PropertyTagTypeRational, RationalValue(1234, 7)},
                   {kArtist, PropertyTagTypeASCII, QByteArray("Photographer\0", 13)}};
  ASSERT_EQ(ChangePropertyItems(path, changes), Ok);
  const FileMetadata written = ReadFileMetadata(path);
  ASSERT_TRUE(written.items.count(kArtist));
  EXPECT_EQ(written.items.at(kArtist).value, changes.items[1].value);
  if (QString(GetParam()) == "jpg") {
    ASSERT_TRUE(written.items.count(kXResolution));
    EXPECT_EQ(written.items.at(kXResolution).value, changes.items[0].value);
  } else {
    ASSERT_TRUE(before.items.count(kXResolution));
    ASSERT_TRUE(written.items.count(kXResolution));
    EXPECT_EQ(written.items.at(kXResolution).value, before.items.at(kXResolution).value);
  }
}

INSTANTIATE_TEST_SUITE_P(Containers, PropertyWritingTest, ::testing::Values("jpg", "tif"));

// Files that are no picture of the program although Exiv2 opens them and writes metadata into
// them in their own format. An XMP packet took the Exif items in XMP's form, lost some of them
// (the colour profile, the orientation or the GPS reference) and still answered Ok with the file
// rewritten as a packet.
struct NotAPicture {
  const char* name;
  QByteArray (*contents)();
};

void PrintTo(const NotAPicture& file, std::ostream* out) { *out << file.name; }

QByteArray PngFile() {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(fixtures::QuadrantPicture(16, 16).save(&buffer, "PNG"));
  return png;
}

const NotAPicture kNotPictures[] = {
    {"XmpPacket",
     [] {
       return QByteArray(R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>)"
                         R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"/><?xpacket end="w"?>)");
     }},
    {"XmpSidecar",
     [] {
       return QByteArray(
           R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
           R"(<rdf:Description rdf:about="" xmlns:tiff="http://ns.adobe.com/tiff/1.0/" tiff:Model="Model Z"/>)"
           R"(</rdf:RDF></x:xmpmeta>)");
     }},
    {"Png", PngFile},
};

class PropertyWritingNotAPictureTest : public ::testing::TestWithParam<NotAPicture> {};

TEST_P(PropertyWritingNotAPictureTest, IsRefusedAndTheFileKept) {
  const QString path = testenv::MakeTempDir("property-writing") + "/picture.jpg";
  const QByteArray original = GetParam().contents();
  ASSERT_TRUE(fixtures::WriteBytes(path, original));
  PropertyChanges items;
  items.items = {{274, PropertyTagTypeShort, QByteArray("\x06\x00", 2)},
                 {306, PropertyTagTypeASCII, QByteArray("2024:05:01 13:45:09", 20)},
                 {315, PropertyTagTypeASCII, QByteArray("Photographer", 13)},
                 {1, PropertyTagTypeASCII, QByteArray("N", 2)},
                 {33434, PropertyTagTypeRational, RationalValue(1, 250)}};
  PropertyChanges clearing;
  clearing.dropAllItems = true;
  PropertyChanges removal;
  removal.removed = {274};
  const std::pair<const char*, PropertyChanges> changeSets[] = {
      {"items", items}, {"profile", SetProfile(Profile(132, 132))}, {"clearing", clearing}, {"removal", removal}};
  for (const auto& [name, changes] : changeSets) {
    EXPECT_NE(ChangePropertyItems(path, changes), Ok) << name;
    EXPECT_EQ(Contents(path), original) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PropertyWritingNotAPictureTest, ::testing::ValuesIn(kNotPictures),
                         [](const ::testing::TestParamInfo<NotAPicture>& info) { return info.param.name; });

}  // namespace
