// Back buffers for high-density screens: the same logical drawing at 1x and 2x.
#include "platform/gdi/MemoryDC.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QRgb kBlack = qRgb(0, 0, 0), kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255);

// One drawing on a fresh 20 × 12 logical buffer at `ratio`.
QImage DrawnAt(qreal ratio, const std::function<void(MemoryDC&)>& draw) {
  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(20, 12, ratio));
  draw(dc);
  return *dc.Surface();
}

// Every device pixel of `device` is the logical pixel of `logical` it lies in.
void ExpectSameGeometry(const QImage& logical, const QImage& device, int ratio) {
  ASSERT_EQ(device.size(), logical.size() * ratio);
  for (int y = 0; y < device.height(); ++y)
    for (int x = 0; x < device.width(); ++x)
      ASSERT_EQ(device.pixel(x, y), logical.pixel(x / ratio, y / ratio)) << "device pixel " << x << ", " << y;
}

struct Drawing {
  const char* name;
  std::function<void(MemoryDC&)> draw;
};

// Frames, fills, rules, diagonal lines and clipped fills keep their logical places and scale
// their one-pixel lines with the ratio.
TEST(DeviceRatio, LogicalGeometryAtTwiceTheDevicePixelsIsTheOneAtOneTimes) {
  const Drawing drawings[] = {
      {"rectangle",
       [](MemoryDC& dc) {
         dc.SelectPen({PS_SOLID, 1, kRed});
         dc.SelectBrush(Brush::Solid(kBlue));
         dc.Rectangle(2, 1, 9, 7);
       }},
      {"thick outline, null pen",
       [](MemoryDC& dc) {
         dc.SelectPen({PS_SOLID, 2, kWhite});
         dc.SelectBrush(Brush::Null());
         dc.Rectangle(1, 1, 12, 10);
         dc.SelectPen({PS_NULL, 1, 0});
         dc.SelectBrush(Brush::Solid(kRed));
         dc.Rectangle(14, 2, 19, 8);
       }},
      {"rules and diagonals",
       [](MemoryDC& dc) {
         dc.SelectPen({PS_SOLID, 1, kWhite});
         dc.MoveTo(0, 3);
         dc.LineTo(17, 3);
         dc.LineTo(17, 11);
         dc.MoveTo(0, 0);
         dc.LineTo(9, 9);
       }},
      {"clipped fill",
       [](MemoryDC& dc) {
         dc.SelectClipRgn(QRegion(3, 2, 5, 4) + QRegion(10, 6, 4, 5));
         dc.FillRect({0, 0, 20, 12}, kBlue);
       }},
      {"blit from a buffer of the same ratio",
       [](MemoryDC& dc) {
         MemoryDC source;
         source.SelectBitmap(CreateDibSection32(6, 4, dc.Ratio()));
         source.FillRect({1, 1, 3, 2}, kRed);
         dc.BitBlt(5, 5, 6, 4, source, 0, 0);
       }},
  };
  for (const Drawing& drawing : drawings) {
    SCOPED_TRACE(drawing.name);
    ExpectSameGeometry(DrawnAt(1, drawing.draw), DrawnAt(2, drawing.draw), 2);
  }
}

// A picture with as many pixels as the device rectangle it is drawn into keeps every one: a
// one-pixel detail stays one device pixel, not a 2 × 2 block, and lands where it belongs.
TEST(DeviceRatio, PictureOfTheDeviceSizeKeepsItsOnePixelDetail) {
  QImage picture(16, 10, QImage::Format_RGB32);
  picture.fill(kBlack);
  picture.setPixel(7, 3, kWhite);
  MemoryDC dc;
  dc.SelectBitmap(CreateDibSection32(20, 12, 2));
  ASSERT_EQ(dc.Surface()->size(), QSize(40, 24));
  ASSERT_EQ(dc.Bounds(), QRect(0, 0, 20, 12));
  dc.FillRect({0, 0, 20, 12}, kRed);
  for (StretchMode mode : {COLORONCOLOR, HALFTONE}) {
    dc.StretchImage(picture, {0, 0, 16, 10}, {2, 1, 10, 6}, mode);
    EXPECT_EQ(dc.Surface()->pixel(4 + 7, 2 + 3), kWhite);
    for (const QPoint& neighbour : {QPoint(12, 5), QPoint(11, 6), QPoint(12, 6), QPoint(10, 5)})
      EXPECT_EQ(dc.Surface()->pixel(neighbour), kBlack) << neighbour.x() << ", " << neighbour.y();
    EXPECT_EQ(dc.Surface()->pixel(3, 2), kRed);   // just outside the logical rectangle
    EXPECT_EQ(dc.Surface()->pixel(20, 12), kRed);
  }
}

// A thumbnail copied and stretched between buffers of one ratio goes device pixel for device
// pixel; one from a buffer of another ratio is resampled to fill the same logical place.
TEST(DeviceRatio, BlitsBetweenBuffersCountInLogicalPixels) {
  MemoryDC thumbnail;
  thumbnail.SelectBitmap(CreateDibSection32(8, 5, 2));
  thumbnail.Surface()->setPixel(9, 3, kWhite);
  MemoryDC back;
  back.SelectBitmap(CreateDibSection32(20, 12, 2));
  back.FillRect({0, 0, 20, 12}, kRed);
  ASSERT_TRUE(back.BitBlt(3, 2, 8, 5, thumbnail, 0, 0));
  EXPECT_EQ(back.Surface()->pixel(6 + 9, 4 + 3), kWhite);
  EXPECT_EQ(back.Surface()->pixel(6 + 10, 4 + 3), kBlack);
  EXPECT_EQ(back.Surface()->pixel(6 + 16, 4), kRed);
  ASSERT_TRUE(back.StretchBlt(0, 0, 8, 5, thumbnail, 0, 0, 8, 5));
  EXPECT_EQ(back.Surface()->pixel(9, 3), kWhite);
  EXPECT_EQ(back.Surface()->pixel(8, 3), kBlack);

  MemoryDC single;
  single.SelectBitmap(CreateDibSection32(20, 12, 1));
  single.FillRect({0, 0, 20, 12}, kRed);
  ASSERT_TRUE(single.BitBlt(3, 2, 8, 5, thumbnail, 0, 0));
  EXPECT_EQ(single.Surface()->pixel(3, 2), kBlack);
  EXPECT_EQ(single.Surface()->pixel(10, 6), kBlack);
  EXPECT_EQ(single.Surface()->pixel(11, 7), kRed);
}

// Text is laid out in logical pixels and drawn with the device's pixels: the measured box is the
// same, and the glyphs at 2x cover about four times the device pixels.
TEST(DeviceRatio, TextMeasuresTheSameAndDrawsAtDeviceResolution) {
  int inked[2] = {0, 0};
  RECT measured[2];
  for (int i = 0; i < 2; ++i) {
    MemoryDC dc;
    dc.SelectBitmap(CreateDibSection32(120, 30, i + 1));
    dc.SetTextColor(kWhite);
    dc.SetBkMode(TRANSPARENT);
    QString text = QStringLiteral("Crisp 2x");
    measured[i] = {0, 0, 0, 0};
    dc.DrawTextW(text, measured[i], DT_CALCRECT | DT_SINGLELINE);
    RECT box{0, 0, 120, 30};
    dc.DrawTextW(text, box, DT_LEFT | DT_SINGLELINE);
    const QImage& pixels = *dc.Surface();
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x) inked[i] += pixels.pixel(x, y) != kBlack;
  }
  EXPECT_EQ(measured[0].right, measured[1].right);
  EXPECT_EQ(measured[0].bottom, measured[1].bottom);
  ASSERT_GT(inked[0], 0);
  EXPECT_GT(inked[1], 3 * inked[0]);
  EXPECT_LT(inked[1], 5 * inked[0]);
}

// At a fractional ratio neighbouring logical rectangles still meet without a gap or overlap.
TEST(DeviceRatio, FractionalRatiosLeaveNoGapsBetweenNeighbours) {
  for (qreal ratio : {1.25, 1.5, 3.0}) {
    SCOPED_TRACE(ratio);
    MemoryDC dc;
    dc.SelectBitmap(CreateDibSection32(21, 7, ratio));
    const QImage& pixels = *dc.Surface();
    EXPECT_EQ(pixels.width(), std::lround(21 * ratio));
    for (int x = 0; x < 21; x += 3) dc.FillRect({x, 0, x + 3, 7}, x % 2 ? kRed : kBlue);
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x) ASSERT_NE(pixels.pixel(x, y), kBlack) << x << ", " << y;
  }
}

}  // namespace
