/*
 * Checks the page arithmetic for printing against rectangles, turns and sizes worked out by hand.
 * Place wraps PlaceOnPage and fails the test if the picture is refused; its results are compared
 * in device pixels at the page's resolution. Image sides are in tenths of a millimetre, so 2000 by
 * 3000 means 200 by 300 mm. The tests share nothing but two constant pages, so they need no
 * particular order.
 */
#include "printing/PageLayout.h"

#include <gtest/gtest.h>

namespace {

// An A4 page's printable area at 600 dpi, and the same paper at 720 dpi.
constexpr PageMetrics kA4At600{600, 600, 4760, 6814};
// The 600 dpi sizes times 720 / 600: 4760 × 1.2 = 5712, and 6814 × 1.2 = 8176.8, rounded to 8177.
constexpr PageMetrics kA4At720{720, 720, 5712, 8177};

PagePlacement Place(int32_t width, int32_t height, int mode, int32_t scale, const PageMetrics& page) {
  PagePlacement placement{};
  EXPECT_TRUE(PlaceOnPage(width, height, mode, scale, page, &placement));
  return placement;
}

TEST(PageLayoutTest, FixedScaleOfOneHundredPrintsThePhysicalSizeCentred) {
  // 100 mm is 2362.2 pixels at 600 dpi and 2834.6 at 720; the centres are at (2380, 3407) and
  // (2856, 4088), so the corner is half the side (1181, 1417) before them.
  struct Case {
    PageMetrics page;
    int32_t side, left, top;
  };
  for (const Case& c : {Case{kA4At600, 2362, 1199, 2226}, Case{kA4At720, 2834, 1439, 2671}}) {
    const RECT dest = Place(1000, 1000, kLayoutFixedScale, 100, c.page).dest;
    EXPECT_EQ(dest.Width(), c.side) << c.page.dpiX;
    EXPECT_EQ(dest.Height(), c.side) << c.page.dpiX;
    EXPECT_EQ(dest.left, c.left) << c.page.dpiX;
    EXPECT_EQ(dest.top, c.top) << c.page.dpiX;
  }
  EXPECT_EQ(Place(1000, 1000, kLayoutFixedScale, 250, kA4At600).dest.Width(), 5905);  // 2362 × 2.5 rounded up
}

// 300 × 200 mm, turned for the portrait page: 4724 × 7086 pixels at 600 dpi, 5669 × 8503 at 720.
// Worked by hand: fill scales by the width's ratio (4760 / 4724, 5712 / 5669, a hair above 1),
// fit by the height's (6814 / 7086, 8177 / 8503); sizes round up and the picture is centred.
TEST(PageLayoutTest, FillAndFitLandOnTheWorkedRectangles) {
  struct Case {
    PageMetrics page;
    int mode;
    RECT dest;
    int32_t scalePercent;
  };
  // The corner is the centre less half the rounded side. Fill at 600 dpi: the height becomes 7141,
  // so top is 3407 - 3570 = -163 and bottom 6978. Fit at 720: the height rounds up to 8178, so top
  // is 4088 - 4089 = -1.
  for (const Case& c : {
           Case{kA4At600, kLayoutFill, {0, -163, 4761, 6978}, 100},
           Case{kA4At720, kLayoutFill, {0, -196, 5713, 8372}, 100},
           Case{kA4At600, kLayoutFit, {109, 0, 4652, 6814}, 96},
           Case{kA4At720, kLayoutFit, {130, -1, 5582, 8177}, 96},
       }) {
    const PagePlacement placed = Place(2000, 3000, c.mode, 100, c.page);
    EXPECT_EQ(placed.dest, c.dest) << "mode " << c.mode << " at " << c.page.dpiX;
    EXPECT_EQ(placed.scalePercent, c.scalePercent) << "mode " << c.mode << " at " << c.page.dpiX;
  }
}

TEST(PageLayoutTest, FillCoversThePrintableAreaAndOverhangsEquallyOnOnePairOfEdges) {
  for (const PageMetrics& page : {kA4At600, kA4At720}) {
    const PagePlacement placed = Place(2000, 3000, kLayoutFill, 100, page);
    const RECT& dest = placed.dest;
    EXPECT_LE(dest.left, 0);
    EXPECT_LE(dest.top, 0);
    EXPECT_GE(dest.right, page.horzRes);
    EXPECT_GE(dest.bottom, page.vertRes);
    EXPECT_LE(dest.Width() - page.horzRes, 1) << "the width is the binding side";
    EXPECT_GT(dest.Height(), page.vertRes + 100) << "cropped top and bottom";
    // Integer halving leaves the overhangs up to one pixel apart: at 600 dpi, 163 above and 6978 -
    // 6814 = 164 below.
    EXPECT_LE(std::abs(-dest.top - (dest.bottom - page.vertRes)), 1);
    EXPECT_EQ(placed.scalePercent, 100) << "4760 / 4724 and 5712 / 5669 are both just above 1";
  }
}

TEST(PageLayoutTest, FitStaysInsideThePrintableAreaWithWhiteBands) {
  for (const PageMetrics& page : {kA4At600, kA4At720}) {
    const RECT dest = Place(2000, 3000, kLayoutFit, 100, page).dest;
    EXPECT_GT(dest.left, 0);
    EXPECT_LE(dest.right, page.horzRes);
    // The rounded-up height may pass the page by one pixel, as at 720 dpi, where top is -1.
    EXPECT_LE(std::abs(dest.top), 1);
    EXPECT_LE(std::abs(dest.bottom - page.vertRes), 1);
    EXPECT_LE(std::abs(dest.left - (page.horzRes - dest.right)), 1);
  }
}

TEST(PageLayoutTest, BorderlessSpansThePrintableWidthFromTheTopLeftCorner) {
  const RECT dest = Place(2000, 3000, kLayoutBorderless, 100, kA4At600).dest;
  EXPECT_EQ(dest.left, 0);
  EXPECT_EQ(dest.top, 0);
  // The single-precision ratio lands a hair above 4760 / 4724, and both sides round up.
  EXPECT_EQ(dest.Width(), 4761);
  // 7086 × 4760 / 4724 is exactly 7140, so the slightly larger ratio tips the height to 7141 just
  // as it does the width.
  EXPECT_EQ(dest.Height(), 7141);
}

TEST(PageLayoutTest, AnEmptyImageOrPageHasNoPlace) {
  PagePlacement placement{};
  EXPECT_FALSE(PlaceOnPage(0, 3000, kLayoutFit, 100, kA4At600, &placement));
  EXPECT_FALSE(PlaceOnPage(2000, 0, kLayoutFill, 100, kA4At600, &placement));
  EXPECT_FALSE(PlaceOnPage(2000, 3000, kLayoutFit, 100, PageMetrics{}, &placement));
}

TEST(PageLayoutTest, PortraitTurns) {
  struct Case {
    int32_t width, height, turns;
    bool handOff;
    int32_t expected;
  };
  // The given turns decide the shape first: an odd number swaps the sides. A picture that is then
  // wide gets one more turn, so 2000 × 3000 with 1 turn goes to 2. For hand-off copies the given
  // turns are ignored.
  for (const Case& c : {
           Case{3000, 2000, 0, false, 1},  // wide: one more turn
           Case{3000, 2000, 3, false, 3},  // already upright by its turn
           Case{2000, 3000, 1, false, 2},  // tall turned wide
           Case{2000, 3000, 2, false, 2},  // tall: kept
           Case{3000, 2000, 2, true, 1},   // hand-off copies are upright: exactly one turn
           Case{2000, 3000, 0, true, 0},
           Case{2000, 2000, 1, false, 1},  // squares are never turned
       })
    EXPECT_EQ(PortraitQuarterTurns(c.width, c.height, c.turns, c.handOff), c.expected)
        << c.width << "x" << c.height << " r" << c.turns;
}

TEST(PageLayoutTest, BorderlessTurns) {
  struct Case {
    int32_t width, height, turns, option, expected;
  };
  // Option 2 wants the picture tall and option 1 wide, after the turns already given. A mismatch
  // is corrected by a turn backwards, so from 0 the count wraps to 3.
  for (const Case& c : {
           Case{2000, 3000, 0, 2, 0},  // tall, option 2: not turned
           Case{2000, 3000, 0, 1, 3},  // tall, option 1: a quarter turn back
           Case{3000, 2000, 0, 2, 3},
           Case{3000, 2000, 1, 2, 1},  // wide but turned tall
           Case{3000, 2000, 0, 1, 0},
           Case{2000, 2000, 0, 1, 0},  // squares are never turned
           Case{2000, 2000, 2, 2, 2},
       })
    EXPECT_EQ(BorderlessQuarterTurns(c.width, c.height, c.turns, c.option), c.expected)
        << c.width << "x" << c.height << " r" << c.turns << " option " << c.option;
}

TEST(PageLayoutTest, MarginsRoundUpToWholeMillimetres) {
  struct Case {
    int32_t pixels, dpi, tenths;
  };
  // Pixels × 25.4 / dpi gives millimetres, raised to a whole one and stored in tenths: 71 at 720
  // dpi is 2.50 mm, then 3 mm, then 30. A dpi of 0 must answer 0.
  for (const Case& c : {
           Case{0, 720, 0},
           Case{71, 720, 30},   // 2.50 mm
           Case{72, 720, 30},   // 2.54 mm
           Case{85, 720, 30},   // 2.998 mm
           Case{86, 720, 40},   // 3.03 mm
           Case{118, 600, 50},  // 4.995 mm
           Case{1, 600, 10},
           Case{50, 0, 0},
       })
    EXPECT_EQ(MarginTenths(c.pixels, c.dpi), c.tenths) << c.pixels << " px at " << c.dpi;
}

TEST(PageLayoutTest, FitCustomSizeRows) {
  constexpr SIZE kLargest{11176, 20000};
  constexpr SIZE kSmallest{890, 1270};
  struct Case {
    const char* row;
    SIZE size, expected;
  };
  // One factor scales both sides first, then a side still outside its limit is cut or raised
  // alone. 8000 × 635 doubles to 16000 × 1270 and is cut to 11176 wide. The 10 × 500 row differs:
  // 890 × 44500 is scaled back on both sides, so its width ends at 400, under the least width.
  for (const Case& c : {
           Case{"both above, height binds", {12000, 40000}, {6000, 20000}},
           Case{"both above, width binds", {22352, 30000}, {11176, 15000}},
           Case{"wider than the largest, raised to the least height", {22352, 2000}, {11176, 1270}},
           Case{"taller than the largest, raised to the least width", {1000, 40000}, {890, 20000}},
           Case{"within the limits", {5000, 5000}, {5000, 5000}},
           Case{"lower than the least height", {5000, 635}, {10000, 1270}},
           Case{"lower than the least height, width cut", {8000, 635}, {11176, 1270}},
           Case{"narrower than the least width", {445, 2000}, {890, 4000}},
           Case{"narrower, too tall once widened: the narrowest tallest strip", {445, 15000}, {890, 20000}},
           Case{"both below, width binds", {445, 635}, {890, 1270}},
           Case{"both below, widened", {100, 1000}, {890, 8900}},
           Case{"both below, too tall once widened", {10, 500}, {400, 20000}},
           Case{"empty", {0, 1000}, {0, 0}},
       }) {
    const SIZE fitted = FitCustomSize(c.size, kLargest, kSmallest);
    EXPECT_EQ(fitted.cx, c.expected.cx) << c.row;
    EXPECT_EQ(fitted.cy, c.expected.cy) << c.row;
  }
}

}  // namespace
