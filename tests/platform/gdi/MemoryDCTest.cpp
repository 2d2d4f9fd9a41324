/*
 * Checks a device context that paints with GDI's rules into a 32-bit bitmap in memory. Each test
 * selects fresh bitmaps into one or more contexts, draws, and reads single pixels or whole
 * surfaces back. Simple shapes are compared with hand-computed pixels, while fills and copies
 * under a clip region are compared with what QPainter makes of the same calls. Enlargements are
 * compared with a larger or unclipped stretch by the same context, so cutting work off at the
 * edges may not change a pixel.
 */
#include "platform/gdi/MemoryDC.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

const QRgb kBlack = qRgb(0, 0, 0), kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255);

// A context with its own bitmap. The tests count on a new bitmap being black and read a black
// pixel as one that nothing has painted.
struct BackBuffer {
  MemoryDC dc;
  explicit BackBuffer(int width, int height) { dc.SelectBitmap(CreateDibSection32(width, height)); }
  QRgb At(int x, int y) const { return dc.Surface()->pixel(x, y); }
};

TEST(MemoryDC, RectangleOutlinesInsideAndFillsInterior) {
  BackBuffer buffer(10, 10);
  buffer.dc.SelectPen({PS_SOLID, 1, kRed});
  buffer.dc.SelectBrush(Brush::Solid(kBlue));
  // The rectangle covers pixels 2 to 5 each way: the pen takes the outermost ring and the brush
  // the 2 by 2 pixels inside it.
  buffer.dc.Rectangle(2, 2, 6, 6);
  EXPECT_EQ(buffer.At(2, 2), kRed);
  EXPECT_EQ(buffer.At(5, 5), kRed);   // right/bottom outline one pixel inside
  EXPECT_EQ(buffer.At(6, 6), kBlack); // exclusive edge
  EXPECT_EQ(buffer.At(3, 3), kBlue);
  EXPECT_EQ(buffer.At(4, 4), kBlue);
}

TEST(MemoryDC, RectangleWithNullPenLeavesRightAndBottomEdge) {
  BackBuffer buffer(10, 10);
  buffer.dc.SelectPen({PS_NULL, 1, 0});
  buffer.dc.SelectBrush(Brush::Solid(kGreen));
  // With no pen the fill ends one pixel earlier still: 0 to 2 are painted, and 3, where the
  // outline would run, is left alone.
  buffer.dc.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(buffer.At(0, 0), kGreen);
  EXPECT_EQ(buffer.At(2, 2), kGreen);
  EXPECT_EQ(buffer.At(3, 3), kBlack);
}

TEST(MemoryDC, LineToLeavesOutItsEndPoint) {
  BackBuffer buffer(10, 10);
  buffer.dc.SelectPen({PS_SOLID, 1, kWhite});
  buffer.dc.MoveTo(1, 1);
  // Pixels 1 to 4 are lit and the position moves to x = 5, which stays dark until the next line
  // starts there. Joined lines thus paint each corner once.
  buffer.dc.LineTo(5, 1);
  EXPECT_EQ(buffer.At(1, 1), kWhite);
  EXPECT_EQ(buffer.At(4, 1), kWhite);
  EXPECT_EQ(buffer.At(5, 1), kBlack);
  buffer.dc.LineTo(5, 4);  // continues from the new current position
  EXPECT_EQ(buffer.At(5, 1), kWhite);
  EXPECT_EQ(buffer.At(5, 3), kWhite);
  EXPECT_EQ(buffer.At(5, 4), kBlack);
}

TEST(MemoryDC, PlgBltTurnsExactlyByQuarterTurnsAndOntoShearedParallelograms) {
  BackBuffer source(4, 2);
  source.dc.FillRect({0, 0, 1, 1}, kRed);  // top-left marker
  BackBuffer target(8, 8);
  // A clockwise turn: the top edge goes down the right side.
  const POINT clockwise[3] = {{4, 0}, {4, 4}, {2, 0}};
  // The three points receive the source's top-left, top-right and bottom-left corners. The 4 by 2
  // source lands on columns 2 to 3 and rows 0 to 3, and since (4, 0) is a corner and not a pixel,
  // the marker appears at (3, 0).
  ASSERT_TRUE(target.dc.PlgBlt(clockwise, source.dc, 0, 0, 4, 2));
  EXPECT_EQ(target.At(3, 0), kRed);
  EXPECT_EQ(target.At(2, 0), kBlack);
  const POINT halfTurn[3] = {{4, 2}, {0, 2}, {4, 0}};
  BackBuffer upsideDown(8, 8);
  // The top-left corner goes to (4, 2), so the marker fills the pixel up and left of it, (3, 1).
  ASSERT_TRUE(upsideDown.dc.PlgBlt(halfTurn, source.dc, 0, 0, 4, 2));
  EXPECT_EQ(upsideDown.At(3, 1), kRed);
  EXPECT_EQ(upsideDown.At(0, 0), kBlack);
  // The grid's half turn names corners one pixel off a rectangle: still turned, slightly sheared.
  const POINT shearedHalfTurn[3] = {{6, 3}, {1, 4}, {6, 1}};
  BackBuffer sheared(8, 8);
  ASSERT_TRUE(sheared.dc.PlgBlt(shearedHalfTurn, source.dc, 0, 0, 4, 2));
  EXPECT_EQ(sheared.At(5, 2), kRed);
  EXPECT_EQ(sheared.At(1, 1), kBlack);
}

TEST(MemoryDC, StretchModesResampleNearestOrSmooth) {
  BackBuffer source(2, 1);
  source.dc.FillRect({0, 0, 1, 1}, kBlack);
  source.dc.FillRect({1, 0, 2, 1}, kWhite);
  BackBuffer nearest(8, 1), smooth(8, 1);
  nearest.dc.SetStretchBltMode(COLORONCOLOR);
  smooth.dc.SetStretchBltMode(HALFTONE);
  ASSERT_TRUE(nearest.dc.StretchBlt(0, 0, 8, 1, source.dc, 0, 0, 2, 1));
  ASSERT_TRUE(smooth.dc.StretchBlt(0, 0, 8, 1, source.dc, 0, 0, 2, 1));
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(nearest.At(x, 0) == kBlack || nearest.At(x, 0) == kWhite);
  // Each source pixel becomes four wide, so x = 3 is the last one on the black side. Its centre
  // maps to 0.375 of the way from the black centre to the white one, where smoothing must give a
  // grey.
  const int middle = qRed(smooth.At(3, 0));
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 255);
}

TEST(MemoryDC, ExclusiveOrClipKeepsTheInnerRectangleUnpainted) {
  BackBuffer buffer(10, 10);
  const QRegion cell(0, 0, 10, 10), picture(3, 3, 4, 4);
  EXPECT_EQ(buffer.dc.ExtSelectClipRgn(cell, RGN_COPY), SIMPLEREGION);
  // The picture lies wholly inside the cell, so exclusive or cuts it out. What remains is a frame,
  // which takes several rectangles and is therefore reported as complex.
  EXPECT_EQ(buffer.dc.ExtSelectClipRgn(picture, RGN_XOR), COMPLEXREGION);
  buffer.dc.FillRect({0, 0, 10, 10}, kBlue);
  EXPECT_EQ(buffer.At(0, 0), kBlue);
  EXPECT_EQ(buffer.At(4, 4), kBlack);
  // No region means no clipping, so the hole can be painted again.
  buffer.dc.SelectClipRgn(std::nullopt);
  buffer.dc.FillRect({0, 0, 10, 10}, kRed);
  EXPECT_EQ(buffer.At(4, 4), kRed);
}

// Fills, wide and one pixel narrow, set exactly the pixels a painter's fill sets under the same
// clip region, also where they reach beyond the bitmap.
TEST(MemoryDC, FillsSetThePixelsOfAPainterFillUnderTheClipRegion) {
  BackBuffer buffer(40, 30);
  // Copied before any drawing, so both images start from the same pixels.
  QImage expected = buffer.dc.Surface()->copy();
  const QRegion clip = QRegion(0, 0, 40, 30).xored(QRegion(10, 8, 12, 9));
  buffer.dc.SelectClipRgn(clip);
  const struct {
    // The fills are one starting above and left of the bitmap, one a pixel wide crossing the
    // clip's hole region in height, one running past the bottom right, and a single pixel.
    RECT rect;
    QRgb colour;
  } fills[] = {{{-5, -5, 30, 20}, kRed}, {{5, 3, 6, 28}, kGreen}, {{20, 25, 60, 40}, kBlue}, {{15, 2, 16, 3}, kWhite}};
  QPainter painter(&expected);
  painter.setClipRegion(clip);
  for (const auto& fill : fills) {
    buffer.dc.FillRect(fill.rect, fill.colour);
    painter.fillRect(QRect(fill.rect.left, fill.rect.top, fill.rect.Width(), fill.rect.Height()), QColor(fill.colour));
  }
  // The painter must be finished before its image is compared.
  painter.end();
  EXPECT_EQ(*buffer.dc.Surface(), expected);
}

// A copy reaching beyond the bitmap gives exactly the pixels of a painter's copy under the same
// clip region.
TEST(MemoryDC, BitBltSetsThePixelsOfAPainterCopyUnderTheClipRegion) {
  BackBuffer source(12, 9);
  source.dc.FillRect({0, 0, 12, 9}, kGreen);
  source.dc.FillRect({2, 1, 7, 5}, kRed);
  BackBuffer target(20, 16);
  target.dc.FillRect({0, 0, 20, 16}, kBlue);
  QImage expected = target.dc.Surface()->copy();
  const QRegion clip = QRegion(0, 0, 20, 16).xored(QRegion(9, 6, 4, 4));
  target.dc.SelectClipRgn(clip);
  // The copy spans columns 11 to 22 of a bitmap 20 wide, so three columns fall off, and its left
  // part meets the hole in the clip.
  ASSERT_TRUE(target.dc.BitBlt(11, 3, 12, 9, source.dc, 0, 0));
  QPainter painter(&expected);
  painter.setClipRegion(clip);
  // Replaces the target pixels outright, as a plain copy does, instead of blending.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(11, 3, *source.dc.Surface());
  painter.end();
  EXPECT_EQ(*target.dc.Surface(), expected);
}

TEST(MemoryDC, DrawTextShortensWithEllipsisAndWritesItBack) {
  BackBuffer buffer(60, 20);
  buffer.dc.SetTextColor(kWhite);
  // A painted background could light pixels by itself, and the count below would then say nothing
  // about the letters.
  buffer.dc.SetBkMode(TRANSPARENT);
  QString text = "A caption far too long for a narrow cell";
  RECT cell{0, 0, 60, 20};
  // DT_MODIFYSTRING makes the call write the shortened text back, so the string passed in is
  // changed.
  const int height = buffer.dc.DrawTextW(text, cell, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_GT(height, 0);
  EXPECT_TRUE(text.endsWith(QChar(0x2026)));
  // Glyph shapes depend on the font, so the test asks only that something was drawn.
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) lit += buffer.At(x, y) != kBlack;
  EXPECT_GT(lit, 0);
}

TEST(MemoryDC, CalcRectMeasuresWithoutDrawing) {
  BackBuffer buffer(100, 40);
  QString text = "Wide";
  // Starts empty, so any width or height afterwards was measured by the call.
  RECT rect{5, 5, 5, 5};
  buffer.dc.DrawTextW(text, rect, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_GT(rect.Width(), 0);
  EXPECT_GT(rect.Height(), 0);
  EXPECT_EQ(buffer.At(6, 6), kBlack);
}

TEST(MemoryDC, OffscreenBitmapOfImpossibleSizeIsRefused) {
  EXPECT_EQ(CreateDibSection32(0, 10), nullptr);
  EXPECT_EQ(CreateDibSection32(10, -1), nullptr);
  auto bitmap = CreateDibSection32(3, 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Pixels().format(), QImage::Format_RGB32);
}

// A zoomed-in picture far larger than the bitmap gives, inside the bitmap, the pixels the whole
// enlargement gives there, in both stretch modes.
TEST(MemoryDC, EnlargementPastTheBitmapGivesThePixelsOfTheWholeStretch) {
  BackBuffer source(7, 5);
  QPainter painter(source.dc.Surface());
  for (int x = 0; x < 7; ++x) painter.fillRect(x, 0, 1, 5, QColor::fromHsv(x * 40, 200, 100 + x * 20));
  painter.fillRect(2, 1, 3, 2, Qt::white);
  painter.end();
  for (int mode : {COLORONCOLOR, HALFTONE}) {
    BackBuffer whole(280, 200);
    whole.dc.SetStretchBltMode(mode);
    ASSERT_TRUE(whole.dc.StretchBlt(0, 0, 280, 200, source.dc, 0, 0, 7, 5));
    BackBuffer window(50, 40);
    window.dc.SetStretchBltMode(mode);
    // The same 40-fold stretch moved by (-113, -71), so pixel (0, 0) here is (113, 71) of the
    // whole. Sampling counted from the visible part instead of the full rectangle would shift the
    // steps and blends.
    ASSERT_TRUE(window.dc.StretchBlt(-113, -71, 280, 200, source.dc, 0, 0, 7, 5));
    EXPECT_EQ(*window.dc.Surface(), whole.dc.Surface()->copy(113, 71, 50, 40)) << mode;
  }
}

// Under a clip region of one rectangle and of several, an enlargement sets the whole
// stretch's pixels inside the region and leaves every pixel outside it as it was.
TEST(MemoryDC, EnlargementKeepsToTheClipRegion) {
  BackBuffer source(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) source.dc.Surface()->setPixel(x, y, qRgb(x * 40, y * 60, 255 - x * y * 10));
  // The second region is two separate rectangles, so the stretch has to keep its sampling in step
  // across both.
  const QRegion regions[] = {QRegion(10, 8, 30, 20), QRegion(2, 3, 20, 15).united(QRect(25, 20, 30, 25))};
  for (int mode : {COLORONCOLOR, HALFTONE}) {
    BackBuffer whole(60, 50);
    whole.dc.SetStretchBltMode(mode);
    // The stretch runs from (-7, -5) to (71, 55) and passes the 60 by 50 bitmap on all four sides.
    ASSERT_TRUE(whole.dc.StretchBlt(-7, -5, 78, 60, source.dc, 0, 0, 6, 4));
    for (const QRegion& region : regions) {
      BackBuffer clipped(60, 50);
      // Painted before the clip is set, so pixels outside the region have a known colour that the
      // stretch must leave.
      clipped.dc.FillRect({0, 0, 60, 50}, kRed);
      clipped.dc.SetStretchBltMode(mode);
      clipped.dc.SelectClipRgn(region);
      ASSERT_TRUE(clipped.dc.StretchBlt(-7, -5, 78, 60, source.dc, 0, 0, 6, 4));
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
          ASSERT_EQ(clipped.At(x, y), region.contains(QPoint(x, y)) ? whole.At(x, y) : kRed)
              << mode << " " << region.rectCount() << " at " << x << "," << y;
    }
  }
}

}  // namespace
