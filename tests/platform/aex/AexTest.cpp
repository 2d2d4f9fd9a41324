/*
 * Checks the exposure correction engine, first the arithmetic of its image records and then whole
 * corrections on small synthetic pictures. A correction runs in a fixed order: create a context,
 * analyse the picture, decide from the analysis, and apply only when the decision is AEX_OK.
 * Applying rewrites the picture's own rows, so anything to be compared with the original is
 * measured or copied beforehand. Expected results are given as bounds on brightness and colour
 * rather than exact pixels.
 */
#include "platform/aex/AexEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// The strides fit a width rounded up to four pixels and then a row rounded up to 16 bytes. Five
// pixels of layout 0 would fit in 16 bytes as 15, but they count as eight, which is 24 bytes and
// so a stride of 32. A hundred pixels of layout 2 take 600 bytes, rounded to 608.
TEST(CorrectionImageGeometry, StridesFollowGranulesAndSixteenByteRows) {
  struct Case {
    int32_t width;
    uint16_t layout;
    int32_t stride;
  } cases[] = {{1, 0, 16}, {1, 2, 32}, {5, 0, 32}, {6, 0, 32}, {5, 2, 48}, {3, 1, 16}, {1, 3, 32}, {4, 8, 16}, {100, 2, 608}};
  for (const Case& c : cases) EXPECT_EQ(CorrectionStride(c.width, c.layout), c.stride) << c.width << " " << c.layout;
  // A stride of 0 is the refusal, so callers must test for it before sizing a buffer.
  for (uint16_t refused : {4, 5, 6, 7, 12, 15}) {
    EXPECT_FALSE(IsAcceptedLayout(refused));
    EXPECT_EQ(CorrectionStride(10, refused), 0);
  }
  EXPECT_EQ(CorrectionStride(800000000, kLayoutBgr16), 0);  // 4.8 GB rows do not fit the record
  // The row factor is already 2 at a second argument of 4: 64 + 28 = 92 bytes for 1, but 128 + 28
  // = 156 for 4.
  EXPECT_EQ(CorrectionBlockSize(16, 1), 16u * 4 * 1 + 28);
  EXPECT_EQ(CorrectionBlockSize(16, 4), 16u * 4 * 2 + 28);
}

// An 8-bit picture in layout 0 whose pixel (x, y) is colour(x, y) as B, G, R.
struct Picture {
  std::vector<uint8_t> rows;
  CorrectionImage record;
  Picture(int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& colour) {
    record.width = width;
    record.height = height;
    record.layout = kLayoutBgr8;
    record.stride = CorrectionStride(width, kLayoutBgr8);
    rows.assign(size_t(record.stride) * height, 0);
    // The record points into this object's own vector, so a copied Picture would still have its
    // record aimed at the first one's pixels.
    record.data = rows.data();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto bgr = colour(x, y);
        std::copy(bgr.begin(), bgr.end(), rows.begin() + y * record.stride + x * 3);
      }
  }
  // Averages one channel, 0 for blue to 2 for red, over the pixels alone. The padding at the end
  // of each row is skipped, as its zeros would pull the mean down.
  double Mean(int channel) const {
    double sum = 0;
    for (int y = 0; y < record.height; ++y)
      for (int x = 0; x < record.width; ++x) sum += rows[y * record.stride + x * 3 + channel];
    return sum / (record.width * record.height);
  }
};

// Runs the two steps that must precede AexApply and leaves the analysis with the caller for it.
int Decide(Picture& picture, AexContext* context, AexAnalysis** analysis) {
  EXPECT_EQ(AexAnalyse(context, &picture.record, 0, analysis), AEX_OK);
  return AexDecide(context, *analysis);
}

TEST(AexEngine, BalancedFullRangePictureNeedsNoCorrection) {
  // With 256 columns each row holds every level from 0 to 255 once, equal in all channels, so
  // there is no range to stretch and no cast to remove.
  Picture grey(256, 4, [](int x, int) { return std::array<uint8_t, 3>{uint8_t(x), uint8_t(x), uint8_t(x)}; });
  AexContext* context = nullptr;
  ASSERT_EQ(AexCreateContext(&context), AEX_OK);
  AexAnalysis* analysis = nullptr;
  EXPECT_EQ(Decide(grey, context, &analysis), AEX_NO_CORRECTION_NEEDED);
  EXPECT_EQ(AexFreeContext(&context), AEX_OK);
  EXPECT_EQ(context, nullptr);
}

TEST(AexEngine, StretchesACompressedRangeAndNeutralisesACast) {
  // Greys from 100 to 150 seen through a warm cast: red lifted, blue pressed down.
  Picture cast(64, 8, [](int x, int) {
    const int grey = 100 + x * 50 / 63;
    return std::array<uint8_t, 3>{uint8_t(grey * 6 / 10), uint8_t(grey), uint8_t(std::min(255, grey + 60))};
  });
  // Must be taken before AexApply overwrites the rows. It is about 110 here, so less than about 28
  // may remain afterwards.
  const double spreadBefore = cast.Mean(2) - cast.Mean(0);
  AexContext* context = nullptr;
  ASSERT_EQ(AexCreateContext(&context), AEX_OK);
  AexAnalysis* analysis = nullptr;
  ASSERT_EQ(Decide(cast, context, &analysis), AEX_OK);
  CorrectionImage* result = nullptr;
  ASSERT_EQ(AexApply(context, &cast.record, analysis, &result), AEX_OK);
  ASSERT_NE(result, nullptr);
  // The result shares the caller's pixels, which is why the checks below read the picture itself.
  EXPECT_EQ(result->data, cast.record.data);
  const double spreadAfter = std::abs(cast.Mean(2) - cast.Mean(0));
  EXPECT_LT(spreadAfter, spreadBefore / 4);
  // Index 1 is the green of the first pixel, 100 before the correction; index 190 below is that of
  // the row's last pixel, 150 before.
  EXPECT_LE(cast.rows[1], 8);                   // darkest green now near black
  EXPECT_GE(cast.rows[63 * 3 + 1], 247);        // brightest green near white
  EXPECT_EQ(AexFreeResult(&result), AEX_OK);
  EXPECT_EQ(AexFreeContext(&context), AEX_OK);
}

TEST(AexEngine, PicturesOfSmallRangeAreNeverPushedToBlack) {
  using Colour = std::array<uint8_t, 3>;  // B, G, R
  const auto byte = [](int value) { return uint8_t(std::clamp(value, 0, 255)); };
  struct Case {
    const char* name;
    std::function<Colour(int, int)> colour;
    int decision;
  } cases[] = {
      {"flat", [](int, int) { return Colour{200, 160, 120}; }, AEX_OK},
      {"near-flat sky",
       [&](int x, int y) { return Colour{byte(180 + x % 3), byte(150 + (x + y) % 4), byte(110 + y % 3)}; }, AEX_OK},
      {"fog",
       [&](int x, int) {
         const int grey = 120 + x * 70 / 63;
         return Colour{byte(grey + 10), byte(grey), byte(grey - 5)};
       },
       AEX_OK},
      {"correctly exposed", [&](int x, int) { return Colour{byte(x * 4), byte(x * 4), byte(x * 4)}; },
       AEX_NO_CORRECTION_NEEDED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture(64, 8, c.colour);
    // A second picture from the same function keeps the original values, since the correction
    // works in place.
    const Picture before(64, 8, c.colour);
    AexContext* context = nullptr;
    ASSERT_EQ(AexCreateContext(&context), AEX_OK);
    AexAnalysis* analysis = nullptr;
    ASSERT_EQ(Decide(picture, context, &analysis), c.decision);
    if (c.decision == AEX_OK) {
      CorrectionImage* result = nullptr;
      ASSERT_EQ(AexApply(context, &picture.record, analysis, &result), AEX_OK);
      AexFreeResult(&result);
    }
    // Corrected or not, every channel keeps most of its brightness.
    for (int channel = 0; channel < 3; ++channel) {
      // For the flat picture's red of 120 the limits are 84 and 166. The extra 10 above leaves
      // room for dark channels, where 30 percent is very little.
      EXPECT_GT(picture.Mean(channel), before.Mean(channel) * 0.7) << "channel " << channel;
      EXPECT_LT(picture.Mean(channel), before.Mean(channel) * 1.3 + 10) << "channel " << channel;
    }
    AexFreeContext(&context);
  }
}

TEST(AexEngine, RefusesLayoutsItCannotReadAndCallsOutOfOrder) {
  Picture picture(4, 4, [](int, int) { return std::array<uint8_t, 3>{10, 20, 30}; });
  AexContext* context = nullptr;
  ASSERT_EQ(AexCreateContext(&context), AEX_OK);
  // This analysis never went through AexAnalyse, so deciding on it is a call out of order.
  AexAnalysis unrelated;
  EXPECT_EQ(AexDecide(context, &unrelated), AEX_ERROR_SEQUENCE);
  // Layout 1 has a valid stride in the geometry test, yet the analysis does not read it.
  picture.record.layout = 1;
  AexAnalysis* analysis = nullptr;
  EXPECT_EQ(AexAnalyse(context, &picture.record, 0, &analysis), AEX_ERROR_LAYOUT);
  AexFreeContext(&context);
}

}  // namespace
