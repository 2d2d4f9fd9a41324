// Entries that are no regular files (a FIFO, a Unix socket, a folder, a character device, links
// to them) through every facade operation, every engine under it and every reader of picture
// files: each answers failure at once. No writer ever opens the FIFO, so a reader that opened it
// blocking would hang the test (ctest's timeout ends it). A link to a good picture still works.
#include "imaging/ClassifyImageFile.h"
#include "imaging/DecoderCodes.h"
#include "imaging/ImageAccess.h"
#include "imaging/RotateAndSave.h"
#include "platform/camerasdk/CameraProperties.h"
#include "platform/camerasdk/EmbeddedPicture.h"
#include "platform/camerasdk/RawFile.h"
#include "platform/gdiplus/GpBitmap.h"
#include "platform/gdiplus/GreyAlphaTiff.h"
#include "platform/gdiplus/PropertyItems.h"
#include "platform/gdiplus/PropertyWriting.h"
#include "platform/lead/LBitmapBase.h"
#include "platform/lead/LFile.h"
#include "tests/imaging/CameraRefusal.h"
#include "tests/imaging/FacadeRefusal.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class NonRegularFileTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    files_ = testenv::MakeNonRegularFiles(dir_, GetParam());
    ASSERT_FALSE(files_.empty());
  }
  QString dir_ = testenv::MakeTempDir("non-regular");
  std::vector<testenv::NonRegularFile> files_;
  ImageAccess access_;
};

TEST_P(NonRegularFileTest, EveryFacadeOperationFails) {
  for (const auto& [kind, path] : files_) {
    SCOPED_TRACE(kind.toStdString());
    EXPECT_EQ(ClassifyImageFile(path), 0);
    imagingtest::ExpectEveryFacadeOperationRefuses(access_, path);
    for (uint16_t code = 0; code <= 12; ++code) {
      SCOPED_TRACE(code);
      EXPECT_EQ(access_.GetPixelSize(path, code, 0).cx, 0);
      ShootingInfo info;
      EXPECT_EQ(access_.ReadShootingInfo(path, code, info), FALSE);
    }
  }
}

// What every engine's decoder answers for a file it may not read.
void ExpectDecoderRefuses(ImageDecoder& decoder, const QString& path, const DrawRequest& request) {
  EXPECT_TRUE(decoder.GetPhysicalSize(path, 0).IsEmpty());
  EXPECT_EQ(decoder.GetPixelSize(path, 0).cx, 0);
  EXPECT_EQ(decoder.GetPageCount(path), 0);
  EXPECT_EQ(decoder.Draw(request), FALSE);
  EXPECT_EQ(decoder.Print(request), FALSE);
}

// The facade refuses these before any decoder; each engine refuses them on its own as well.
TEST_P(NonRegularFileTest, EveryEngineFailsOnItsOwn) {
  for (const auto& [kind, path] : files_) {
    SCOPED_TRACE(kind.toStdString());
    imagingtest::BackBuffer buffer(32, 32);
    const DrawRequest request = imagingtest::RequestFor(path, buffer.dc, kCodeJpeg, 32, 32);
    ExpectDecoderRefuses(access_.Gdiplus(), path, request);
    EXPECT_EQ(access_.Gdiplus().DrawThumbnail(request), FALSE);
    ShootingInfo info;
    access_.Gdiplus().ReadExifInfo(path, info);  // answers 1 for any file
    EXPECT_EQ(info.make, "");
    ExpectDecoderRefuses(access_.Lead(), path, request);
    EXPECT_EQ(access_.Lead().DrawThumbnail(request), FALSE);
    imagingtest::ExpectCameraRefuses(*access_.Camera(), path, buffer, {kCodeRawKd2, kCodeCameraTiff, kCodeRawKdr});
    EXPECT_EQ(buffer.At(16, 16), qRgb(0, 0, 0));
  }
}

// The layers under the engines: what opens, measures, decodes or reads the metadata of a file.
TEST_P(NonRegularFileTest, EveryPictureReaderFails) {
  for (const auto& [kind, path] : files_) {
    SCOPED_TRACE(kind.toStdString());
    GpStatus status = Ok;
    EXPECT_EQ(GpBitmap::FromFile(path, false, &status), nullptr);
    EXPECT_NE(status, Ok);
    EXPECT_EQ(GpBitmap::FromFile(path, true), nullptr);
    EXPECT_TRUE(ReadFileMetadata(path).items.empty());
    EXPECT_FALSE(IsGreyAlphaTiff(path, 0));
    EXPECT_TRUE(ReadGreyAlphaTiff(path, 0).isNull());
    PropertyChanges changes;
    changes.removed = {271};
    EXPECT_NE(ChangePropertyItems(path, changes), Ok);
    LFile file;
    file.SetFileName(path);
    FILEINFO info;
    EXPECT_NE(file.GetInfo(&info), SUCCESS);
    LBitmapBase bitmap;
    EXPECT_NE(bitmap.Load(path), SUCCESS);
    EXPECT_NE(bitmap.LoadForSize(path, QSize(16, 16)), SUCCESS);
    EXPECT_FALSE(camerasdk::IdentifyRaw(path).has_value());
    EXPECT_TRUE(camerasdk::RawPreview(path).isEmpty());
    EXPECT_TRUE(camerasdk::DevelopRaw(path, true, false, {}).isNull());
    EXPECT_FALSE(camerasdk::PictureFileSize(path).has_value());
    EXPECT_TRUE(camerasdk::DecodePictureFile(path, QSize(16, 16)).isNull());
    EXPECT_TRUE(camerasdk::ReadCameraMetadata(path).properties.empty());
    QString reason;
    EXPECT_EQ(RotateAndSave(FILE_JPEG, path, dir_ + "/turned.jpg", 0, 1, 2, 24, &reason), FALSE);
    EXPECT_FALSE(QFile::exists(dir_ + "/turned.jpg"));
  }
}

// The probe, in a process of its own, reports every operation failing and ends.
TEST_P(NonRegularFileTest, ProbeReportsEveryOperationFailing) {
  QStringList paths;
  for (const auto& file : files_) paths << file.path;
  QProcess probe;
  probe.start(testenv::BuildDir() + "/bin/pictavo-probe", paths);
  ASSERT_TRUE(probe.waitForFinished(60000));
  EXPECT_EQ(probe.exitCode(), 0);
  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.filter(QRegularExpression("^file\t")).size(), paths.size());
  EXPECT_TRUE(lines.filter(QRegularExpression("\tdrawn$")).isEmpty());
  EXPECT_EQ(lines.filter(QRegularExpression("^decoder_code\t0$")).size(), paths.size());
  EXPECT_EQ(lines.filter(QRegularExpression("^size_at_72dpi\t0,0,0,0$")).size(), paths.size());
}

INSTANTIATE_TEST_SUITE_P(Names, NonRegularFileTest, ::testing::Values(".jpg", ".tif", ".kd2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param + 1);
                         });

// Users link their pictures: a symbolic link to a regular file is read as the file.
TEST(NonRegularFile, ALinkToAGoodPictureStillDraws) {
  const QString dir = testenv::MakeTempDir("linked");
  const QString jpeg = dir + "/picture.jpg", tiff = dir + "/picture.tif", raw = dir + "/picture.kd2";
  fixtures::PictureOptions options;
  options.exif = {fixtures::Ascii(271, "Zarno"), fixtures::Ascii(272, "Zarno ZX-1")};
  ASSERT_TRUE(fixtures::WriteJpeg(jpeg, fixtures::QuadrantPicture(64, 64), options));
  ASSERT_TRUE(fixtures::WriteTiff(tiff, {fixtures::QuadrantPicture(64, 64)}, options));
  ASSERT_TRUE(fixtures::WriteRaw(raw, fixtures::QuadrantPicture(64, 48)));
  ASSERT_TRUE(QFile::link(jpeg, dir + "/linked.jpg"));
  ASSERT_TRUE(QFile::link(tiff, dir + "/linked.tif"));
  ASSERT_TRUE(QFile::link(raw, dir + "/linked.kd2"));
  ASSERT_TRUE(QFile::link(dir + "/linked.jpg", dir + "/link-to-link.jpg"));
  ImageAccess access;
  for (const QString name : {"linked.jpg", "linked.tif", "link-to-link.jpg", "linked.kd2"}) {
    SCOPED_TRACE(name.toStdString());
    const QString path = dir + "/" + name;
    const uint16_t builtIn = ClassifyImageFile(path);
    ASSERT_NE(builtIn, 0);
    std::vector<uint16_t> codes = {builtIn};
    if (builtIn == kCodeJpeg) codes.push_back(3);
    if (builtIn == kCodeTiff) codes.push_back(6);
    for (uint16_t code : codes) {
      SCOPED_TRACE(code);
      EXPECT_FALSE(access.GetPhysicalSize(path, code, 0).IsEmpty());
      if (builtIn != kCodeRawKd2) {
        EXPECT_EQ(access.GetPageCount(path, code), 1);
      }
      imagingtest::BackBuffer buffer(64, 64);
      EXPECT_EQ(access.DrawImage(imagingtest::RequestFor(path, buffer.dc, code, 64, 64)), TRUE);
      EXPECT_EQ(buffer.QuadrantAt(10, 10), 0);  // red at the top left
      imagingtest::BackBuffer thumbnail(32, 32);
      EXPECT_EQ(access.DrawThumbnail(imagingtest::RequestFor(path, thumbnail.dc, code, 32, 32)), TRUE);
      ShootingInfo info;
      EXPECT_EQ(access.ReadShootingInfo(path, code, info), TRUE);
      if (builtIn != kCodeRawKd2) {
        EXPECT_EQ(info.make, "Zarno");
      }
    }
  }
}

}  // namespace
