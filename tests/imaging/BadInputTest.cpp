// Broken, foreign and oversized files through every facade operation: each answers 0 or an
// empty rectangle, quickly and without an exception.
#include "imaging/ClassifyImageFile.h"
#include "imaging/DecoderCodes.h"
#include "imaging/ImageAccess.h"
#include "tests/imaging/FacadeRefusal.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "tools/fixtures/LargePictures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

namespace {

struct BadFile {
  const char* name;
  std::function<bool(const QString&)> make;
};

// Failure messages name the file instead of dumping the record's bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

bool ValidJpeg(const QString& path) { return fixtures::WriteJpeg(path, fixtures::QuadrantPicture(64, 64)); }
bool ValidTiff(const QString& path) { return fixtures::WriteTiff(path, {fixtures::QuadrantPicture(64, 64)}); }

const BadFile kBadFiles[] = {
    {"empty.jpg", [](const QString& p) { return fixtures::WriteBytes(p, {}); }},
    {"empty.tif", [](const QString& p) { return fixtures::WriteBytes(p, {}); }},
    {"text.jpg", [](const QString& p) { return fixtures::WriteBytes(p, "Dear photographer, this is a letter.\n"); }},
    {"random.tif", [](const QString& p) { return fixtures::WriteBytes(p, QByteArray(4096, char(0x5A))); }},
    {"header-cut.jpg", [](const QString& p) { return ValidJpeg(p) && fixtures::TruncateFile(p, 120); }},
    {"header-cut.tif", [](const QString& p) { return ValidTiff(p) && fixtures::TruncateFile(p, 6); }},
    {"marker-damaged.jpg", [](const QString& p) { return ValidJpeg(p) && fixtures::CorruptFile(p, 0, 64); }},
    {"directory-damaged.tif", [](const QString& p) { return ValidTiff(p) && fixtures::CorruptFile(p, 0, 16); }},
    {"tiff-named.jpg", [](const QString& p) { return fixtures::WriteBytes(p, QByteArray("II*\0garbage", 11)); }},
    {"directory.jpg", [](const QString& p) { return QDir().mkpath(p); }},
    // Tens of thousands of segments before the frame header (a megabyte of headers): refused
    // by every engine at once; a reader that lists them would spend minutes on this table.
    {"app1-segments.jpg", [](const QString& p) { return fixtures::WriteJpegWithManySegments(p, 65000, 0xE1); }},
    {"com-segments.jpg", [](const QString& p) { return fixtures::WriteJpegWithManySegments(p, 65000, 0xFE); }},
};

class BadFileTest : public ::testing::TestWithParam<BadFile> {
 protected:
  // The case's file, made in the test's private folder.
  QString MadeFile() {
    const QString path = dir_ + "/" + GetParam().name;
    EXPECT_TRUE(GetParam().make(path));
    return path;
  }
  QString dir_ = testenv::MakeTempDir("bad-input");
  ImageAccess access_;
};

class BadInputTest : public BadFileTest {};

std::string CaseName(const ::testing::TestParamInfo<BadFile>& info) {
  QString name = info.param.name;
  return name.replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
}

TEST_P(BadInputTest, EveryFacadeOperationFailsCleanly) {
  imagingtest::ExpectEveryFacadeOperationRefuses(access_, MadeFile());
}

// The probe runs every operation on the file in a process of its own and still exits 0.
TEST_P(BadInputTest, ProbeReportsEveryOperationFailing) {
  const QString path = dir_ + "/" + GetParam().name;
  ASSERT_TRUE(GetParam().make(path));
  QProcess probe;
  probe.start(testenv::BuildDir() + "/bin/pictavo-probe", {path});
  ASSERT_TRUE(probe.waitForFinished(60000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 0);
  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    const QStringList fields = line.split('\t');
    ASSERT_EQ(fields.size(), 2) << line.toStdString();
    if (fields[0].endsWith("physical_size") || fields[0] == "size_at_72dpi") {
      EXPECT_EQ(fields[1], "0,0,0,0") << fields[0].toStdString();
    } else if (fields[0].endsWith(".thumbnail")) {
      EXPECT_EQ(fields[1], "not_drawn");
    } else if (fields[0].endsWith(".measurable") || fields[0].endsWith(".page_count")) {
      EXPECT_EQ(fields[1], "0") << fields[0].toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(kBadFiles), CaseName);

bool DamagedStrips(const QString& path) {
  fixtures::PictureOptions options;
  options.tiffCompressed = true;
  // The compressed strip follows the 8-byte file header; the directory after it stays whole.
  return fixtures::WriteTiff(path, {fixtures::QuadrantPicture(256, 256)}, options) &&
         fixtures::CorruptFile(path, 8, 64);
}

bool TiledDeflateBomb(const QString& path) {
  fixtures::FlatTiff picture;
  picture.width = picture.height = 16000;
  return fixtures::WriteFlatTiff(path, picture);
}

// Sound headers over pixels that cannot, or may not, be decoded: damaged data, decompression
// bombs (small files that claim 16000 x 16000 pixels) and headers that claim far more.
const BadFile kBadPixelFiles[] = {
    {"strips-damaged.tif", DamagedStrips},
    {"tiled-deflate-bomb.tif", TiledDeflateBomb},
    {"progressive-bomb.jpg", [](const QString& p) { return fixtures::WriteProgressiveJpegClaiming(p, 16000, 16000); }},
    {"huge.tif", [](const QString& p) { return fixtures::WriteHugeTiffHeader(p, 100000, 100000); }},
    {"huge.jpg", [](const QString& p) { return fixtures::WriteHugeJpegHeader(p, 65000, 65000); }},
    // Sound headers, then tens of thousands of segments between the first two scans.
    {"scan-segments.jpg", [](const QString& p) { return fixtures::WriteJpegWithManySegments(p, 65000, 0xE1, true); }},
};

class BadPixelsTest : public BadFileTest {};

// Both engines measure the file and answer 0 for the work that needs its pixels.
TEST_P(BadPixelsTest, MeasuredButNeitherThumbnailedNorPrinted) {
  const QString path = MadeFile();
  const uint16_t builtIn = ClassifyImageFile(path), second = builtIn == kCodeJpeg ? 3 : 6;
  for (uint16_t code : {builtIn, second}) {
    SCOPED_TRACE(code);
    imagingtest::BackBuffer buffer(32, 32);
    const DrawRequest request = imagingtest::RequestFor(path, buffer.dc, code, 32, 32);
    EXPECT_FALSE(access_.GetPhysicalSize(path, code, 0).IsEmpty());
    EXPECT_EQ(access_.GetPageCount(path, code), 1);
    EXPECT_EQ(access_.DrawThumbnail(request), FALSE);
    EXPECT_EQ(access_.PrintImage(request), FALSE);
  }
  imagingtest::BackBuffer buffer(32, 32);
  EXPECT_EQ(access_.DrawImage(imagingtest::RequestFor(path, buffer.dc, second, 32, 32)), FALSE);
}

TEST_P(BadPixelsTest, ProbeMeasuresButDrawsNoThumbnail) {
  const QString path = MadeFile();
  QProcess probe;
  probe.start(testenv::BuildDir() + "/bin/pictavo-probe", {path});
  ASSERT_TRUE(probe.waitForFinished(60000));
  EXPECT_EQ(probe.exitCode(), 0);
  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_FALSE(lines.filter(QRegularExpression("^code\\d+\\.thumbnail\tnot_drawn$")).isEmpty());
  EXPECT_TRUE(lines.filter(QRegularExpression("^code\\d+\\.thumbnail\tdrawn$")).isEmpty());
  EXPECT_TRUE(lines.filter(QRegularExpression("^code\\d+\\.physical_size\t0,0,0,0$")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadPixelsTest, ::testing::ValuesIn(kBadPixelFiles), CaseName);

// Cut inside the picture data, the header is whole: the size is known, the built-in engine
// shows what arrived (as photo viewers do) and the second engine, which decodes strictly,
// refuses.
TEST(BadInput, JpegCutInsideItsPictureData) {
  const QString path = testenv::MakeTempDir("cut-jpeg") + "/cut.jpg";
  ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::QuadrantPicture(256, 256)));
  ASSERT_TRUE(fixtures::TruncateFile(path, QFileInfo(path).size() / 2));
  ImageAccess access;
  EXPECT_FALSE(access.GetPhysicalSize(path, 4, 0).IsEmpty());
  imagingtest::BackBuffer buffer(64, 64);
  EXPECT_EQ(access.DrawImage(imagingtest::RequestFor(path, buffer.dc, 4, 64, 64)), TRUE);
  EXPECT_EQ(buffer.QuadrantAt(10, 10), 0);  // the top arrived
  EXPECT_EQ(access.DrawImage(imagingtest::RequestFor(path, buffer.dc, 3, 64, 64)), FALSE);
}

}  // namespace
