// The camera SDK's calls on their own: handles, sources, properties and rendering.
#include "platform/camerasdk/CameraSdk.h"
#include "platform/camerasdk/SdkHandle.h"
#include "tests/support/TestEnvironment.h"
#include "tools/fixtures/Fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace camerasdk;

// Gives each test an initialised SDK and an image reference on a freshly written raw file. The
// order matters: the SDK is initialised first, the file must exist before the stream opens it, and
// the reference is made from the open stream.
class CameraSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Initialise(), kSdkOk);
    fixtures::RawOptions options;
    // Halves the 64 by 48 picture, which gives the preview its 32 by 24. With a thumbnail of
    // another size again, a mixed-up source shows in its dimensions.
    options.previewScale = 2;
    options.thumbnail = fixtures::QuadrantPicture(16, 12);
    // Just these two values are written, so a query for the ISO speed finds nothing.
    options.exif = {fixtures::Rational(33434, 1, 125), fixtures::SRational(37380, -2, 3)};
    ASSERT_TRUE(fixtures::WriteRaw(path_, fixtures::QuadrantPicture(64, 48), options));
    ASSERT_EQ(OpenFileStream(path_, kOpenExisting, kAccessRead, stream_.Out()), kSdkOk);
    ASSERT_EQ(CreateImageRef(stream_.Get(), image_.Out()), kSdkOk);
  }
  void TearDown() override { Terminate(); }

  QString path_ = testenv::MakeTempDir("camera-sdk") + "/picture.kd2";
  SdkHandle stream_;
  SdkHandle image_;
};

TEST_F(CameraSdkTest, EachSourceHasItsOwnSizeAndPictureRectangle) {
  struct Case {
    int32_t source, width, height;
  } cases[] = {{kSourceDeveloped, 64, 48}, {kSourcePicture, 64, 48}, {kSourcePreview, 32, 24}, {kSourceThumbnail, 16, 12}};
  for (const Case& c : cases) {
    ImageInfo info;
    ASSERT_EQ(GetImageInfo(image_.Get(), c.source, &info), kSdkOk) << c.source;
    EXPECT_EQ(std::pair(info.width, info.height), std::pair(c.width, c.height)) << c.source;
    // Right and bottom equal the width and height, so they lie one past the last pixel.
    EXPECT_EQ(std::pair(info.rectRight, info.rectBottom), std::pair(c.width, c.height)) << c.source;
  }
  ImageInfo info;
  // 2 names no source, and it is refused rather than mapped to a neighbouring one.
  EXPECT_EQ(GetImageInfo(image_.Get(), 2, &info), kSdkBadArgument);
}

// Reading a property takes two steps, asking for its type and size and then fetching it with
// exactly that size. Rationals come back as two 32-bit integers, so 1/125 and -2/3 survive without
// rounding.
TEST_F(CameraSdkTest, PropertiesKeepTheirExactRationalsAndFixedSizes) {
  int32_t type = 0;
  uint32_t size = 0;
  ASSERT_EQ(GetPropertySize(image_.Get(), kPropExposureTime, 0, &type, &size), kSdkOk);
  EXPECT_EQ(std::pair(type, size), std::pair(int32_t(kTypeRational), 8u));
  int32_t exposure[2] = {}, bias[2] = {}, orientation = 0;
  ASSERT_EQ(GetProperty(image_.Get(), kPropExposureTime, 0, 8, exposure), kSdkOk);
  EXPECT_EQ(std::pair(exposure[0], exposure[1]), std::pair(1, 125));
  ASSERT_EQ(GetProperty(image_.Get(), kPropExposureBias, 0, 8, bias), kSdkOk);
  EXPECT_EQ(std::pair(bias[0], bias[1]), std::pair(-2, 3));
  ASSERT_EQ(GetPropertySize(image_.Get(), kPropModel, 0, &type, &size), kSdkOk);
  // The size is fixed and does not follow the length of the name, so a buffer sized to the text
  // would be refused, as the 8 bytes below are.
  EXPECT_EQ(size, 256u);
  EXPECT_EQ(GetProperty(image_.Get(), kPropModel, 0, 8, exposure), kSdkWrongSize);
  EXPECT_EQ(GetProperty(image_.Get(), kPropIso, 0, 4, &orientation), kSdkNoSuchProperty);

  const int32_t upright = 1;
  EXPECT_EQ(SetProperty(image_.Get(), kPropMake, 0, 4, &upright), kSdkNoSuchProperty);  // only the orientation
  ASSERT_EQ(SetProperty(image_.Get(), kPropOrientation, 0, 4, &upright), kSdkOk);
  ASSERT_EQ(GetProperty(image_.Get(), kPropOrientation, 0, 4, &orientation), kSdkOk);
  EXPECT_EQ(orientation, 1);
}

// The context is the pointer given to SetProgressCallback and must be a vector of int that lives
// as long as the rendering may report. Returning 0 lets the rendering below run to its end.
int32_t Record(void* context, int32_t percent) {
  static_cast<std::vector<int>*>(context)->push_back(percent);
  return 0;
}

TEST_F(CameraSdkTest, RenderingWritesPackedRgbRowsAtTheRequestedSize) {
  SdkHandle memory;
  ASSERT_EQ(CreateMemoryStream(0, memory.Out()), kSdkOk);
  std::vector<int> progress;
  ASSERT_EQ(SetProgressCallback(memory.Get(), &Record, kProgressPercent, &progress), kSdkOk);
  // The whole 64 by 48 rectangle is scaled to 10 by 6, without keeping its proportions.
  ASSERT_EQ(RenderImage(image_.Get(), kSourceDeveloped, kFormatPackedRgb, {0, 0, 64, 48}, 10, 6, memory.Get()), kSdkOk);
  const uint8_t* rows = nullptr;
  size_t size = 0;
  ASSERT_EQ(GetStreamPointer(memory.Get(), &rows, &size), kSdkOk);
  // Rows of 30 bytes follow each other without padding; rounded up to 32 they would make 192 bytes
  // instead of 180.
  ASSERT_EQ(size, 10u * 6u * 3u);
  EXPECT_GT(rows[0], 200);  // top-left red: R high, B low
  EXPECT_LT(rows[2], 60);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(RenderImage(image_.Get(), kSourceDeveloped, 8, {0, 0, 64, 48}, 10, 6, memory.Get()), kSdkBadArgument);
}

// A bitmap stream is the caller's rows: the development lands there blue first, the bytes past
// each row's pixels stay as they were, and only its own size and format are rendered.
TEST_F(CameraSdkTest, RenderingIntoABitmapStreamWritesItsRowsAndNothingElse) {
  // Each row is 96 bytes of pixels and 4 of padding, 100 in all.
  constexpr int kWidth = 32, kHeight = 24, kStride = kWidth * 3 + 4;
  // The value 77 marks untouched bytes, so a write into the padding shows up at the end.
  std::vector<uint8_t> bitmap(size_t(kStride) * kHeight, 77);
  SdkHandle stream;
  ASSERT_EQ(CreateBitmapStream(bitmap.data(), kWidth, kHeight, kStride, stream.Out()), kSdkOk);
  // The two refusals come first, one for a format and one for a size that are not the bitmap's
  // own, and the same stream must still accept the proper call after them.
  EXPECT_EQ(RenderImage(image_.Get(), kSourceDeveloped, kFormatPackedRgb, {0, 0, 64, 48}, kWidth, kHeight,
                        stream.Get()),
            kSdkBadArgument);
  EXPECT_EQ(RenderImage(image_.Get(), kSourceDeveloped, kFormatBitmapRows, {0, 0, 64, 48}, 10, 6, stream.Get()),
            kSdkWrongSize);
  ASSERT_EQ(RenderImage(image_.Get(), kSourceDeveloped, kFormatBitmapRows, {0, 0, 64, 48}, kWidth, kHeight,
                        stream.Get()),
            kSdkOk);
  // The last pixel of the last row, at 100 * 23 + 93 = 2393. Rows run from top to bottom, as byte
  // 0 belongs to the top-left pixel.
  const uint8_t* bottomRight = bitmap.data() + size_t(kStride) * (kHeight - 1) + 3 * (kWidth - 1);
  EXPECT_LT(bitmap[0], 60);  // top-left red: B low, R high
  EXPECT_GT(bitmap[2], 200);
  EXPECT_GT(bottomRight[0], 200);  // bottom-right white
  for (int y = 0; y < kHeight; ++y)
    EXPECT_EQ(std::vector<uint8_t>(bitmap.begin() + y * kStride + kWidth * 3, bitmap.begin() + (y + 1) * kStride),
              std::vector<uint8_t>(4, 77))
        << y;
  uint8_t other[3];
  EXPECT_EQ(CreateBitmapStream(other, 2, 1, 3, stream.Out()), kSdkBadArgument);  // rows too short
}

TEST_F(CameraSdkTest, ReleasedOrForeignHandlesAreRefused) {
  SdkHandle memory;
  ASSERT_EQ(CreateMemoryStream(0, memory.Out()), kSdkOk);
  ImageInfo info;
  EXPECT_EQ(GetImageInfo(memory.Get(), kSourcePicture, &info), kSdkBadHandle);  // not an image reference
  // A plain handle instead of the wrapper, so that the test decides when it is released and can do
  // so twice.
  Handle loose = nullptr;
  ASSERT_EQ(CreateMemoryStream(0, &loose), kSdkOk);
  EXPECT_EQ(Release(loose), kSdkOk);
  EXPECT_EQ(Release(loose), kSdkBadHandle);
  // The handle is checked before the null outputs matter, so the answer is about the handle.
  EXPECT_EQ(GetStreamPointer(loose, nullptr, nullptr), kSdkBadHandle);
  Handle missing = nullptr;
  EXPECT_EQ(OpenFileStream(path_ + ".gone", kOpenExisting, kAccessRead, &missing), kSdkCannotOpen);
}

}  // namespace
