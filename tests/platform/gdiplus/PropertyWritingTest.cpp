#include "platform/gdiplus/PropertyItems.h"
#include "platform/gdiplus/PropertyWriting.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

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

INSTANTIATE_TEST_SUITE_P(Containers, PropertyWritingTest, ::testing::Values("jpg", "tif"));

}  // namespace
