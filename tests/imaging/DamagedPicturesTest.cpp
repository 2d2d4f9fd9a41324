// Damaged pictures through every operation that decodes them with libvips, at several numbers
// of decoding threads and many times over: a worker's failure that the library loses shows only
// now and then, and more often the more threads there are.
#include "imaging/DecoderCodes.h"
#include "imaging/DrawRequest.h"
#include "imaging/ImageAccess.h"
#include "imaging/ImageExport.h"
#include "imaging/RotateAndSave.h"
#include "imaging/SaveParameters.h"
#include "tests/imaging/DecodingThreads.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"
#include "tools/fixtures/LargePictures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 20;
constexpr int kThreadCounts[] = {1, 4, 16, 64};

// Left to right, && writes the whole picture before its size is read. Multiplying before dividing
// keeps the cut exact to a byte: 12,345 bytes at 99 percent leave 12,221.
bool CutJpeg(const QString& path, int width, int height, int percent) {
  return fixtures::WriteJpeg(path, fixtures::QuadrantPicture(width, height)) &&
         fixtures::TruncateFile(path, QFileInfo(path).size() * percent / 100);
}

// Compressed strips of 16 rows; the last one damaged, as a broken copy leaves it.
bool LastStripDamaged(const QString& path) {
  fixtures::PictureOptions options;
  options.tiffCompressed = true;
  options.tiffRowsPerStrip = 16;
  // 512 rows in strips of 16 make 32 strips, so the zero-based index 31 is the last.
  return fixtures::WriteTiff(path, {fixtures::QuadrantPicture(512, 512)}, options) &&
         fixtures::DamageTiffStrips(path, 512 / 16 - 1);
}

// 8 × 8 tiles of 256 pixels; only the last one damaged.
bool OneTileDamaged(const QString& path) {
  fixtures::FlatTiff picture;
  picture.width = picture.height = 2048;
  // 2048 / 256 gives 8 tiles a side and 64 in all, numbered from 0, so 63 is the last.
  return fixtures::WriteFlatTiff(path, picture) && fixtures::DamageTiffStrips(path, 63);
}

struct DamagedPicture {
  const char* name;
  uint16_t builtInCode;  // the code the file list gives it
  uint16_t secondEngineCode;
  // Writes the damaged file at the given path; false when it could not, which stops the test in
  // SetUp.
  std::function<bool(const QString&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case prints as raw bytes.
void PrintTo(const DamagedPicture& picture, std::ostream* out) { *out << picture.name; }

const DamagedPicture kDamagedJpegs[] = {
    {"cut-at-half.jpg", kCodeJpeg, 3, [](const QString& p) { return CutJpeg(p, 640, 480, 50); }},
    {"cut-near-the-end.jpg", kCodeJpeg, 3, [](const QString& p) { return CutJpeg(p, 640, 480, 99); }},
    {"large-cut-near-the-end.jpg", kCodeJpeg, 3, [](const QString& p) { return CutJpeg(p, 4000, 3000, 99); }},
};
const DamagedPicture kDamagedTiffs[] = {
    {"last-strip-damaged.tif", kCodeTiff, 6, LastStripDamaged},
    {"one-tile-damaged.tif", kCodeTiff, 6, OneTileDamaged},
};

class DamagedPictureTest : public ::testing::TestWithParam<DamagedPicture> {
 protected:
  void SetUp() override {
    // A missing file would make the operations fail too, and the tests would pass for nothing, so
    // a fatal failure here keeps the test body from running.
    ASSERT_TRUE(GetParam().make(path_));
    ASSERT_TRUE(QDir().mkpath(output_));
  }
  // The thread count belongs to the library, not to the fixture, so it would carry over into later
  // tests of the same process.
  void TearDown() override { imagingtest::SetDecodingThreads(defaultThreads_); }

  DrawRequest Request(uint16_t code, uint32_t flags = 0) {
    DrawRequest request = imagingtest::RequestFor(path_, buffer_.dc, code, 64, 48);
    request.flags |= flags;
    return request;
  }
  // A subfolder counts as well as a file, so workDir_ has to lie beside output_, not inside it.
  bool NothingWritten() const { return QDir(output_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(); }

  // Runs `operation` kRounds times at each thread count; each run must fail (answer false).
  void ExpectEveryRunFails(const char* name, const std::function<bool()>& operation) {
    for (const int threads : kThreadCounts) {
      imagingtest::SetDecodingThreads(threads);
      // Successes are added up and judged after the last round, so one failure message gives the
      // rate, and the remaining thread counts still run.
      int succeeded = 0;
      for (int round = 0; round < kRounds; ++round) succeeded += operation() ? 1 : 0;
      EXPECT_EQ(succeeded, 0) << name << " passed the damaged picture off as done " << succeeded << " times of "
                              << kRounds << " at " << threads << " decoding threads";
    }
  }

  // Read when the fixture is built, before a test changes it. Members initialise in the order
  // declared, so dir_ has to come before the paths made from it.
  const int defaultThreads_ = imagingtest::DecodingThreads();
  const QString dir_ = testenv::MakeTempDir("damaged-pictures");
  const QString path_ = dir_ + "/" + GetParam().name;
  const QString output_ = dir_ + "/out";
  const QString workDir_ = dir_ + "/work";
  imagingtest::BackBuffer buffer_{64, 48};
  ImageAccess access_;
};

TEST_P(DamagedPictureTest, SecondEngineNeverDrawsPrintsOrThumbnailsIt) {
  const uint16_t code = GetParam().secondEngineCode;
  ExpectEveryRunFails("drawing", [&] { return access_.DrawImage(Request(code)) != FALSE; });
  ExpectEveryRunFails("corrected drawing",
                      [&] { return access_.DrawImage(Request(code, kDrawWithCorrection)) != FALSE; });
  ExpectEveryRunFails("printing", [&] { return access_.PrintImage(Request(code)) != FALSE; });
  ExpectEveryRunFails("thumbnail", [&] { return access_.DrawThumbnail(Request(code)) != FALSE; });
}

TEST_P(DamagedPictureTest, NeitherTurnedNorConvertedAndNoFileIsWritten) {
  ExpectEveryRunFails("turning and saving", [&] {
    return RotateAndSave(kSaveFormatJpeg, path_, output_ + "/turned.jpg", 0, 1, 2, 24) != FALSE;
  });
  ExpectEveryRunFails("corrected saving", [&] {
    return RotateAndSave(kSaveFormatJpeg, path_, output_ + "/corrected.jpg", kDrawWithCorrection, 0, 2, 24) != FALSE;
  });
  ExportSource source;
  source.path = path_;
  source.decoderCode = GetParam().builtInCode;
  source.quarterTurns = 1;
  ExpectEveryRunFails("conversion", [&] {
    return ExportImage(source, output_, ExportFormat::Jpeg, 7, *access_.CameraRaw(), workDir_).ok;
  });
  // Checked once after all 240 attempts: 3 operations, each 20 rounds at 4 thread counts. A
  // partial file left by a failed run counts too.
  EXPECT_TRUE(NothingWritten());
}

// The built-in engine reads a TIFF shown small through the second engine's reduced reads.
class DamagedTiffTest : public DamagedPictureTest {};

TEST_P(DamagedTiffTest, BuiltInEngineNeverShowsItReduced) {
  ExpectEveryRunFails("thumbnail", [&] { return access_.DrawThumbnail(Request(kCodeTiff)) != FALSE; });
  ExpectEveryRunFails("drawing", [&] { return access_.DrawImage(Request(kCodeTiff)) != FALSE; });
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique:
// cut-at-half.jpg becomes cut_at_half_jpg.
std::string CaseName(const ::testing::TestParamInfo<DamagedPicture>& info) {
  return QString(info.param.name).replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Jpegs, DamagedPictureTest, ::testing::ValuesIn(kDamagedJpegs), CaseName);
INSTANTIATE_TEST_SUITE_P(Tiffs, DamagedPictureTest, ::testing::ValuesIn(kDamagedTiffs), CaseName);
// DamagedTiffTest is a suite of its own: it inherits the fixture but not the base suite's tests,
// so without this line its test would not run.
INSTANTIATE_TEST_SUITE_P(Tiffs, DamagedTiffTest, ::testing::ValuesIn(kDamagedTiffs), CaseName);

}  // namespace
