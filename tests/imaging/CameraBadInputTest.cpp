// Broken RAW files and camera JPEGs with broken thumbnails through every camera operation:
// each answers 0 or the empty rectangle, quickly and without a crash.
#include "imaging/CameraRawDecoder.h"
#include "imaging/ImageAccess.h"
#include "tests/imaging/CameraRefusal.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// The name is also the file's name on disk, so its extension reaches the decoder, and the test's
// case name is derived from it.
struct BadCameraFile {
  const char* name;
  std::function<bool(const QString&)> make;
};

void PrintTo(const BadCameraFile& file, std::ostream* out) { *out << file.name; }

// The sound file that other makers damage. It has an embedded thumbnail, so a refused thumbnail
// comes from the damage and not from a missing preview.
bool ValidRaw(const QString& path) {
  RawOptions options;
  options.thumbnail = QuadrantPicture(32, 24);
  return WriteRaw(path, QuadrantPicture(64, 48), options);
}

const BadCameraFile kBadCameraFiles[] = {
    {"empty.kd2", [](const QString& p) { return WriteBytes(p, {}); }},
    {"letter.kdr", [](const QString& p) { return WriteBytes(p, "Dear photographer, this is a letter.\n"); }},
    {"header-cut.kd2", [](const QString& p) { return ValidRaw(p) && TruncateFile(p, 100); }},
    {"header-mutated.kdr", [](const QString& p) { return ValidRaw(p) && CorruptFile(p, 0, 48); }},
    {"huge-sensor.kd2", [](const QString& p) { return WriteHugeTiffHeader(p, 100000, 100000); }},
    {"jpeg-named.kdr", [](const QString& p) { return WriteHugeJpegHeader(p, 65000, 65000); }},
    {"segments-named.kd2", [](const QString& p) { return WriteJpegWithManySegments(p, 65000, 0xE1); }},
};

class CameraBadInputTest : public ::testing::TestWithParam<BadCameraFile> {
 protected:
  QString dir_ = testenv::MakeTempDir("camera-bad-input");
  ImageAccess access_;
};

TEST_P(CameraBadInputTest, EveryCameraOperationFailsCleanly) {
  const QString path = dir_ + "/" + GetParam().name;
  ASSERT_TRUE(GetParam().make(path));
  CameraRawDecoder& raw = *access_.CameraRaw();
  imagingtest::BackBuffer buffer(32, 32);
  // The codes are tried whatever the file's extension is, so a file must be refused on its
  // content.
  imagingtest::ExpectCameraRefuses(raw, path, buffer, {1, 2, 5, 8});
  const QString target = dir_ + "/converted.jpg";
  EXPECT_EQ(raw.ConvertRaw(path, target, nullptr, 0, 8), FALSE);
  EXPECT_FALSE(QFileInfo::exists(target));
  // A development that fails draws a mid grey canvas, so a pixel that is still black shows the
  // files were refused before any canvas reached the buffer.
  EXPECT_EQ(buffer.At(16, 16), qRgb(0, 0, 0));
}

// GoogleTest accepts only letters, digits and underscores in case names: "header-cut.kd2" becomes
// "header_cut_kd2". Names must stay distinct after the replacement.
INSTANTIATE_TEST_SUITE_P(Files, CameraBadInputTest, ::testing::ValuesIn(kBadCameraFiles), [](const auto& info) {
  QString name = info.param.name;
  return name.replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
});

class CameraBrokenPartsTest : public ::testing::Test {
 protected:
  QString dir_ = testenv::MakeTempDir("camera-broken-parts");
  ImageAccess access_;
  // The cell has the 4:3 shape of the 64 x 48 pictures, so a drawn picture can fill it without
  // margins.
  imagingtest::BackBuffer cell_{40, 30};
};

// Only the thumbnail is missing: it alone fails, the picture still develops.
TEST_F(CameraBrokenPartsTest, RawWithoutAnyPreviewHasNoThumbnail) {
  const QString path = dir_ + "/no-preview.kdr";
  RawOptions options;
  // A scale of 0 leaves the embedded preview out, and no thumbnail is set in its place.
  options.previewScale = 0;
  ASSERT_TRUE(WriteRaw(path, QuadrantPicture(64, 48), options));
  EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(path, cell_.dc, 8, 40, 30)), FALSE);
  EXPECT_EQ(access_.DrawImage(imagingtest::RequestFor(path, cell_.dc, 8, 40, 30)), TRUE);
  EXPECT_EQ(cell_.QuadrantsIn({0, 0, 40, 30}), kUpright);
}

TEST_F(CameraBrokenPartsTest, PreviewClaimingMoreBytesThanTheFileHoldsIsRefused) {
  const QString path = dir_ + "/preview-too-long.kd2";
  ASSERT_TRUE(ValidRaw(path));
  // The count is 2147483632, only 15 below the largest signed 32-bit number, so adding a strip
  // offset of 16 or more would overflow in that type.
  ASSERT_TRUE(SetFirstDirectoryValue(path, 279, 0x7FFFFFF0));  // the preview strip's byte count
  EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(path, cell_.dc, 1, 40, 30)), FALSE);
}

TEST_F(CameraBrokenPartsTest, CameraJpegWithABrokenOrAbsurdThumbnailHasNone) {
  const QString hugeHeader = dir_ + "/huge-header.jpg";
  ASSERT_TRUE(WriteHugeJpegHeader(hugeHeader, 65000, 65000));
  // These bytes claim 65000 x 65000 pixels, over 12 GB at three bytes each, so the thumbnail has
  // to be refused from its header.
  const QByteArray absurd = testenv::ReadTextFile(hugeHeader);
  QByteArray corrupt = EncodeJpeg(QuadrantPicture(40, 30));
  // Only the first two and last two bytes survive, the JPEG start and end markers. The length
  // stays the same: of 1000 bytes, the 996 from offset 2 on are overwritten.
  corrupt.replace(2, corrupt.size() - 4, QByteArray(corrupt.size() - 4, char(0xA5)));
  for (const auto& [name, thumbnail] : {std::pair{"corrupt.jpg", corrupt}, {"absurd.jpg", absurd}}) {
    SCOPED_TRACE(name);
    const QString path = dir_ + "/" + name;
    ASSERT_TRUE(WriteJpeg(path, QuadrantPicture(400, 300)));
    ASSERT_TRUE(WriteExifThumbnail(path, thumbnail));
    // The 400 x 300 picture around the thumbnail is sound, so this code must not fall back to
    // drawing it.
    EXPECT_EQ(access_.DrawThumbnail(imagingtest::RequestFor(path, cell_.dc, 2, 40, 30)), FALSE);
  }
}

}  // namespace
