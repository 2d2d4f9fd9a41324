#include "app/ZoomMath.h"
#include "viewer/PreviewGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewGeometry, DisplaySizeIsThreePixelsPerMillimetreTurnedAndNeverEmpty) {
  const struct {
    RECT image;
    int turns;
    RECT display;
  } cases[] = {
      {{0, 0, 1000, 1000}, 0, {0, 0, 300, 300}},
      {{0, 0, 1001, 503}, 0, {0, 0, 300, 150}},  // truncated
      {{0, 0, 1000, 500}, 1, {0, 0, 150, 300}},
      {{0, 0, 1000, 500}, 2, {0, 0, 300, 150}},
      {{0, 0, 1000, 500}, 3, {0, 0, 150, 300}},
      {{0, 0, 3, 0}, 0, {0, 0, 1, 1}},  // a picture smaller than a pixel, or unmeasured
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayRect(c.image, c.turns, true), c.display) << c.image.right;
  EXPECT_EQ(DisplayRect({0, 0, 1000, 500}, 1, false), (RECT{0, 0, 300, 150}));
}

TEST(PreviewGeometry, ZoomedRectangleIsRoundedOutwardsAndCentredByIntegerHalves) {
  const RECT view{0, 40, 801, 541};  // centre (400, 290)
  EXPECT_EQ(ZoomedRect({0, 0, 300, 300}, 150, view, {}), (RECT{175, 65, 625, 515}));
  EXPECT_EQ(ZoomedRect({0, 0, 3, 3}, 150, view, {}), (RECT{398, 288, 403, 293}));  // 4.5 → 5
  EXPECT_EQ(ZoomedRect({0, 0, 300, 300}, 150, view, {50, -30}), (RECT{225, 35, 675, 485}));
  // Far past any screen: held, never wrapped round.
  const RECT huge = ZoomedRect({0, 0, 2000000000, 2000000000}, 400, view, {});
  EXPECT_LT(huge.left, view.left);
  EXPECT_GT(huge.right, view.right);
}

TEST(PreviewGeometry, FitZoomRoundsUpAStepWhenTheViewIsNoWholeMultiple) {
  int zoom = 100;
  EXPECT_EQ(ComputeFitZoom({0, 0, 800, 450}, {0, 0, 400, 300}, zoom), 151);
  EXPECT_EQ(ComputeFitZoom({0, 0, 800, 600}, {0, 0, 400, 300}, zoom), 200);
  EXPECT_EQ(zoom, 200);
}

TEST(PreviewGeometry, CacheStaysWithinItsBudgetAndKeepsTheShape) {
  // A 100-megapixel photograph at 72 dpi: over 4 m wide, 13000 × 8640 display pixels.
  const SIZE big = CacheSize(DisplayRect({0, 0, 43204, 28803}, 0, false));
  EXPECT_LE(int64_t(big.cx) * big.cy, kPreviewCachePixels);
  EXPECT_NEAR(double(big.cx) / big.cy, 43204.0 / 28803.0, 0.01);
  EXPECT_EQ(CacheSize({0, 0, 300, 200}), (SIZE{300, 200}));
  EXPECT_EQ(CacheSize({0, 0, 1, 1}), (SIZE{1, 1}));
  const SIZE thin = CacheSize({0, 0, 1000000000, 1});
  EXPECT_LE(int64_t(thin.cx) * thin.cy, kPreviewCachePixels);
  EXPECT_EQ(thin.cy, 1);
}

TEST(PreviewGeometry, CacheHoldsNoMorePixelsThanThePicture) {
  const struct {
    RECT display;
    SIZE picture;
    SIZE cache;
  } cases[] = {
      {{0, 0, 304, 228}, {40, 30}, {40, 30}},          // 40 × 30 pixels at 10 dpi
      {{0, 0, 22860, 15240}, {300, 200}, {300, 200}},  // 300 × 200 at 1 dpi: the budget is not reached
      {{0, 0, 300, 300}, {6, 6}, {6, 6}},
      {{0, 0, 1000, 10}, {50, 40}, {50, 1}},           // unequal resolutions: the shape is kept
      {{0, 0, 300, 200}, {600, 400}, {300, 200}},      // more pixels than shown: the display size
      {{0, 0, 300, 200}, {}, {300, 200}},              // size unknown: the display size
      {{0, 0, 1, 1}, {1, 1}, {1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(CacheSize(c.display, c.picture), c.cache) << c.display.right;
  // The budget still holds for a picture with more pixels than it allows.
  const SIZE huge = CacheSize({0, 0, 43204, 28803}, {12240, 8160});
  EXPECT_LE(int64_t(huge.cx) * huge.cy, kPreviewCachePixels);
  EXPECT_LE(huge.cx, 12240);
}

}  // namespace
