/*
 * Checks how ImageAccess turns a decoder code into a choice of engine, and how it answers when
 * that engine can't do the work. Codes 1, 5 and 8 lead to the camera decoder and the rest of 1 to
 * 11 to two other engines, which here decode real pictures written by the fixture. Drawing is
 * judged by pixels read back from a black BackBuffer. Where the camera decoder matters, a mock
 * takes its place, and its expectations have to be set before the call under test. Failure is
 * expected as FALSE, an empty rectangle or size, or zero pages, even when a decoder throws.
 */
#include "imaging/ClassifyImageFile.h"
#include "imaging/ImageAccess.h"
#include "tests/imaging/ImagingTestSupport.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <QLoggingCategory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using imagingtest::BackBuffer;
using imagingtest::RequestFor;
using ::testing::_;
using ::testing::Return;

// Stands in for the camera decoder so that a test can script its answers and count its calls. The
// using declaration makes ReportPrintProgress callable from a test body, which lets a scripted
// Print send progress as a real one would.
class MockCameraDecoder : public CameraDecoder {
 public:
  MOCK_METHOD(BOOL, Draw, (DrawRequest), (override));
  MOCK_METHOD(BOOL, Print, (DrawRequest), (override));
  MOCK_METHOD(RECT, GetRawSize, (const QString&, uint16_t), (override));
  MOCK_METHOD(BOOL, DrawThumbnail, (DrawRequest), (override));
  MOCK_METHOD(BOOL, ReadRawInfo, (const QString&, ShootingInfo&), (override));
  MOCK_METHOD(BOOL, FillInfoGapsFromRaw, (const QString&, ShootingInfo&), (override));
  using CameraDecoder::ReportPrintProgress;
};

// Each test runs on a new fixture object, so a mock or progress callback given to access_ doesn't
// carry over to the next test.
class ImageAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixtures::WriteJpeg(jpeg_, fixtures::QuadrantPicture(64, 48)));
    ASSERT_TRUE(fixtures::WriteTiff(tiff_, {fixtures::QuadrantPicture(64, 48)}));
  }
  // Hands a new mock to access_ and returns a reference for setting expectations. The reference is
  // taken before the move because the unique_ptr is empty afterwards; access_ owns the mock, so
  // the reference must not outlive it.
  MockCameraDecoder& InstallCamera() {
    auto camera = std::make_unique<MockCameraDecoder>();
    MockCameraDecoder& reference = *camera;
    access_.SetCameraDecoder(std::move(camera));
    return reference;
  }
  QString dir_ = testenv::MakeTempDir("access");
  // Both paths are built from dir_, so dir_ has to stay declared above them: members are
  // initialised in declaration order.
  QString jpeg_ = dir_ + "/photo.jpg", tiff_ = dir_ + "/photo.tif";
  ImageAccess access_;
};

TEST_F(ImageAccessTest, CodesOutsideOneToElevenFailEverywhere) {
  BackBuffer buffer(64, 48);
  ShootingInfo info;
  // 0 and 12 are the neighbours of the valid range and 0xFFFF is the largest value a uint16_t
  // holds.
  for (uint16_t code : {0, 12, 0xFFFF}) {
    EXPECT_TRUE(access_.GetPhysicalSize(jpeg_, code, 0).IsEmpty()) << code;
    EXPECT_EQ(access_.DrawImage(RequestFor(jpeg_, buffer.dc, code, 64, 48)), FALSE);
    EXPECT_EQ(access_.PrintImage(RequestFor(jpeg_, buffer.dc, code, 64, 48)), FALSE);
    EXPECT_EQ(access_.DrawThumbnail(RequestFor(jpeg_, buffer.dc, code, 64, 48)), FALSE);
    EXPECT_EQ(access_.ReadShootingInfo(jpeg_, code, info), FALSE);
    EXPECT_EQ(access_.GetPageCount(jpeg_, code), 0);
  }
  // (10, 10) would lie in the red top-left quadrant of a drawn picture, so black here shows that
  // the refused calls painted nothing at that point.
  EXPECT_EQ(buffer.At(10, 10), qRgb(0, 0, 0));
}

// What a decoder could not draw is told when pictavo.imaging's debug lines are asked for, and
// an exception a decoder throws is a warning whatever is asked.
TEST_F(ImageAccessTest, FailedOperationsAreLoggedWithTheirPathAndDecoder) {
  BackBuffer buffer(64, 48);
  const QString text = dir_ + "/not a picture.jpg";
  // The file has to exist: a missing one is turned away before any decoder is asked, and this test
  // is about a decoder that fails on the content.
  testenv::WriteTextFile(text, "plain text");
  // Filter rules apply to the whole process, which is why they are replaced again before the
  // second half of the test.
  QLoggingCategory::setFilterRules("pictavo.imaging.debug=true");
  {
    const LogRecorder log(QtDebugMsg);
    EXPECT_EQ(access_.DrawImage(RequestFor(text, buffer.dc, 4, 64, 48)), FALSE);
    EXPECT_EQ(access_.PrintImage(RequestFor(text, buffer.dc, 6, 64, 48)), FALSE);
    const QStringList lines = LogRecorder::Of("pictavo.imaging");
    EXPECT_TRUE(lines.contains("pictavo.imaging: drawing failed: " + text + " with decoder 4")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("pictavo.imaging: printing failed: " + text + " with decoder 6")) << lines.join('\n').toStdString();
  }
  QLoggingCategory::setFilterRules(QString());
  MockCameraDecoder& camera = InstallCamera();
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // can't serve as a BOOL action.
  EXPECT_CALL(camera, Draw(_)).WillOnce([](DrawRequest) -> BOOL { throw std::runtime_error("the SDK gave up"); });
  const LogRecorder log;
  EXPECT_EQ(access_.DrawImage(RequestFor(jpeg_, buffer.dc, 1, 64, 48)), FALSE);
  // The whole list is compared, so the exception must give exactly this one line, and DrawImage
  // must turn it into FALSE instead of letting it out.
  EXPECT_EQ(LogRecorder::Of("pictavo.imaging"), QStringList{"pictavo.imaging: an image operation failed: the SDK gave up"});
}

TEST_F(ImageAccessTest, RoutesEachCodeToItsEngine) {
  // Both engines measure this picture on its side and draw it turned clockwise (the bottom-left
  // quadrant comes to the top left), inside the draw rectangle.
  const QString turned = dir_ + "/turned.jpg";
  fixtures::PictureOptions orientation6;
  orientation6.orientation = 6;
  ASSERT_TRUE(fixtures::WriteJpeg(turned, fixtures::QuadrantPicture(64, 48), orientation6));
  for (uint16_t code : {2, 4, 7, 10, 3, 6, 9, 11}) {
    // Upright, the 64x48 picture is 48 wide and 64 high. At 254 units and 72 pixels to the inch,
    // 48 * 254 / 72 = 169.3 and 64 * 254 / 72 = 225.8, both truncated.
    EXPECT_EQ(access_.GetPhysicalSize(turned, code, 0), (RECT{0, 0, 169, 225})) << code;
    BackBuffer buffer(64, 48);
    DrawRequest request = RequestFor(turned, buffer.dc, code, 0, 0);
    // Starting at (1, 1) leaves row 0 and column 0 outside. Pixel (1, 1) must then already show
    // the picture, while (0, 0) stays black, which is none of the fixture colours and reads as -1.
    request.drawRect = {1, 1, 64, 48};
    EXPECT_EQ(access_.DrawImage(request), TRUE) << code;
    EXPECT_EQ(buffer.QuadrantAt(10, 10), 2) << code;
    EXPECT_EQ(buffer.QuadrantAt(1, 1), 2) << code;
    EXPECT_EQ(buffer.QuadrantAt(0, 0), -1) << code;
  }
  // A JPEG is no camera RAW: the camera codes fail for it, and it carries no Exif thumbnail.
  BackBuffer buffer(64, 48);
  for (uint16_t code : {1, 5, 8}) {
    EXPECT_TRUE(access_.GetPhysicalSize(jpeg_, code, 0).IsEmpty());
    EXPECT_EQ(access_.DrawImage(RequestFor(jpeg_, buffer.dc, code, 64, 48)), FALSE);
  }
  EXPECT_EQ(access_.DrawThumbnail(RequestFor(jpeg_, buffer.dc, 2, 64, 48)), FALSE);
}

// Every engine's pixel size is turned as it draws the picture, upright by its orientation; the
// camera decoder's size at 72 dpi (truncated) comes back to its exact pixel counts.
TEST_F(ImageAccessTest, PixelSizeIsThePictureAsItsEngineDrawsIt) {
  const QString turned = dir_ + "/turned.jpg";
  fixtures::PictureOptions orientation6;
  orientation6.orientation = 6;
  ASSERT_TRUE(fixtures::WriteJpeg(turned, fixtures::QuadrantPicture(64, 48), orientation6));
  for (uint16_t code : {2, 3, 4, 6, 7, 9, 10, 11})
    EXPECT_EQ(access_.GetPixelSize(turned, code, 0), (SIZE{48, 64})) << code;
  EXPECT_EQ(access_.GetPixelSize(dir_ + "/missing.jpg", 2, 0), SIZE{});
  EXPECT_EQ(access_.GetPixelSize(jpeg_, 12, 0), SIZE{});

  MockCameraDecoder& camera = InstallCamera();
  // Truncation loses less than one unit, about 0.28 pixel, so rounding to the nearest recovers the
  // count. For 71 pixels, 71 * 254 / 72 gives 250, and 250 * 72 / 254 is 70.87: rounding returns
  // 71 where truncating again would return 70.
  for (const SIZE pixels : {SIZE{1, 1}, SIZE{71, 53}, SIZE{6000, 4000}, SIZE{7952, 5304}}) {
    // Each round adds its own expectation. gmock tries the newest first, so the used-up one from
    // the round before is not reached.
    EXPECT_CALL(camera, GetRawSize(jpeg_, 1))
        .WillOnce(Return(RECT{0, 0, pixels.cx * 254 / 72, pixels.cy * 254 / 72}));
    EXPECT_EQ(access_.GetPixelSize(jpeg_, 1, 0), pixels) << pixels.cx;
  }
  EXPECT_CALL(camera, GetRawSize(jpeg_, 5)).WillOnce(Return(RECT{}));
  EXPECT_EQ(access_.GetPixelSize(jpeg_, 5, 0), SIZE{});
}

// Spreads codes 1, 5 and 8 over the operations. Thumbnails for code 2 go to the camera decoder as
// well, although its pictures are drawn elsewhere, hence two DrawThumbnail calls.
TEST_F(ImageAccessTest, CameraCodesAndCodeTwoThumbnailsGoToTheCameraDecoder) {
  MockCameraDecoder& camera = InstallCamera();
  EXPECT_CALL(camera, GetRawSize(jpeg_, 8)).WillOnce(Return(RECT{0, 0, 10, 20}));
  EXPECT_CALL(camera, Draw(_)).WillOnce(Return(TRUE));
  EXPECT_CALL(camera, Print(_)).WillOnce(Return(TRUE));
  EXPECT_CALL(camera, DrawThumbnail(_)).Times(2).WillRepeatedly(Return(TRUE));
  EXPECT_CALL(camera, ReadRawInfo(jpeg_, _)).WillOnce(Return(TRUE));
  BackBuffer buffer(8, 8);
  ShootingInfo info;
  EXPECT_EQ(access_.GetPhysicalSize(jpeg_, 8, 0), (RECT{0, 0, 10, 20}));
  EXPECT_EQ(access_.DrawImage(RequestFor(jpeg_, buffer.dc, 1, 8, 8)), TRUE);
  EXPECT_EQ(access_.PrintImage(RequestFor(jpeg_, buffer.dc, 5, 8, 8)), TRUE);
  EXPECT_EQ(access_.DrawThumbnail(RequestFor(jpeg_, buffer.dc, 2, 8, 8)), TRUE);
  EXPECT_EQ(access_.DrawThumbnail(RequestFor(jpeg_, buffer.dc, 8, 8, 8)), TRUE);
  EXPECT_EQ(access_.ReadShootingInfo(jpeg_, 1, info), TRUE);
}

TEST_F(ImageAccessTest, ACameraDecoderInstalledLaterReportsPrintProgressToo) {
  std::vector<int> reports;
  // The callback is set before the mock exists, so it reaches the mock only if ImageAccess keeps
  // it and passes it on when a decoder is installed.
  access_.SetPrintProgress([&](int percent) { reports.push_back(percent); });
  MockCameraDecoder& camera = InstallCamera();
  EXPECT_CALL(camera, Print(_)).WillOnce([&](DrawRequest) {
    camera.ReportPrintProgress(50);
    return TRUE;
  });
  BackBuffer page(8, 8);
  EXPECT_EQ(access_.PrintImage(RequestFor(jpeg_, page.dc, 5, 8, 8)), TRUE);
  EXPECT_EQ(reports, std::vector<int>{50});
}

TEST_F(ImageAccessTest, MissingFileNeverReachesADecoder) {
  MockCameraDecoder& camera = InstallCamera();
  // The zero counts carry the proof: an unscripted mock returns FALSE or an empty RECT by default,
  // so the results below would look the same if the decoder had been asked.
  EXPECT_CALL(camera, GetRawSize(_, _)).Times(0);
  EXPECT_CALL(camera, Draw(_)).Times(0);
  EXPECT_CALL(camera, ReadRawInfo(_, _)).Times(0);
  const QString missing = dir_ + "/gone.kd2";
  BackBuffer buffer(8, 8);
  ShootingInfo info;
  EXPECT_TRUE(access_.GetPhysicalSize(missing, 1, 0).IsEmpty());
  EXPECT_EQ(access_.DrawImage(RequestFor(missing, buffer.dc, 1, 8, 8)), FALSE);
  EXPECT_EQ(access_.ReadShootingInfo(missing, 1, info), FALSE);
  EXPECT_EQ(access_.GetPhysicalSizeWithFallback(missing, 4), FALSE);
}

TEST_F(ImageAccessTest, DeepColourTiffFillsGapsThroughTheCameraReader) {
  const QString deep = dir_ + "/deep.tif";
  fixtures::PictureOptions options;
  options.tiffBitsPerSample = 16;
  // Only the make is stored, which leaves the model as a gap for the camera reader to fill.
  options.exif = {fixtures::Ascii(271, "Zarno")};
  ASSERT_TRUE(fixtures::WriteTiff(deep, {fixtures::QuadrantPicture(16, 16)}, options));
  MockCameraDecoder& camera = InstallCamera();
  EXPECT_CALL(camera, FillInfoGapsFromRaw(deep, _)).WillOnce([](const QString&, ShootingInfo& info) {
    EXPECT_EQ(info.make, "Zarno");  // the Exif reader ran first
    info.model = "Z-1";
    return TRUE;
  });
  ShootingInfo info;
  EXPECT_EQ(access_.ReadShootingInfo(deep, 7, info), TRUE);
  EXPECT_EQ(info.model, "Z-1");
  // The expectation above matches only the path of the deep file, so asking the camera reader
  // about this one would fail the test.
  EXPECT_EQ(access_.ReadShootingInfo(tiff_, 7, info), TRUE);  // not deep: the Exif reader's answer
}

TEST_F(ImageAccessTest, FallbackTriesTheNextCodes) {
  EXPECT_EQ(access_.GetPhysicalSizeWithFallback(jpeg_, 4), TRUE);
  EXPECT_EQ(access_.GetPhysicalSizeWithFallback(tiff_, 5), TRUE);  // camera missing: code 6 measures it
  // The same TIFF fails from code 1, so the codes tried depend on the starting code; not every
  // chain reaches one that can measure it.
  EXPECT_EQ(access_.GetPhysicalSizeWithFallback(tiff_, 1), FALSE);
  const QString text = dir_ + "/notes.jpg";
  ASSERT_TRUE(fixtures::WriteBytes(text, "not a picture"));
  EXPECT_EQ(access_.GetPhysicalSizeWithFallback(text, 2), FALSE);
}

TEST_F(ImageAccessTest, OffscreenBitmapReplacesTheOldOne) {
  MemoryDC dc;
  std::shared_ptr<GdiBitmap> bitmap;
  // The numbers are left, top, right and bottom: 60 - 10 by 40 - 10 gives the 50x30 bitmap
  // expected below.
  ASSERT_EQ(access_.PrepareOffscreenBitmap(bitmap, dc, 10, 10, 60, 40), TRUE);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(dc.SelectedBitmap(), bitmap);
  EXPECT_EQ(bitmap->Pixels().size(), QSize(50, 30));
  // Holding the old bitmap keeps its address in use, so the new one can't be allocated there and
  // the comparison below means something.
  const auto first = bitmap;
  ASSERT_EQ(access_.PrepareOffscreenBitmap(bitmap, dc, 0, 0, 5, 5), TRUE);
  EXPECT_NE(bitmap, first);
  // A rectangle of zero width fails and also clears the caller's pointer, so no bitmap of an
  // earlier size is left to draw into.
  EXPECT_EQ(access_.PrepareOffscreenBitmap(bitmap, dc, 0, 0, 0, 5), FALSE);
  EXPECT_EQ(bitmap, nullptr);
}

TEST_F(ImageAccessTest, ClassifiesByExtensionAndTiffLayout) {
  fixtures::PictureOptions padded;
  // Pads the file to 204800 bytes. Together with the 100x100 picture this gives a TIFF that gets
  // code 5, where the plain 64x48 one gets 7.
  padded.padToSize = 200 * 1024;
  const QString cameraTiff = dir_ + "/CAMERA.TIF";
  ASSERT_TRUE(fixtures::WriteTiff(cameraTiff, {fixtures::QuadrantPicture(100, 100)}, padded));
  // The /x/ paths are not created by the test, so their codes come from the name alone, in any
  // letter case. The last one has no dot: a file merely called jpg has no extension and gets 0.
  struct Case {
    QString path;
    uint16_t code;
  } cases[] = {{"/x/a.JPG", 4},    {"/x/a.jpeg", 4}, {"/x/a.jpe", 4},   {tiff_, 7},      {cameraTiff, 5},
               {"/x/a.tiff", 7},   {"/x/a.Kd2", 1},  {"/x/a.kdr", 8},   {"/x/a.png", 0}, {"/x/jpg", 0}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyImageFile(c.path), c.code) << c.path.toStdString();
}

}  // namespace
