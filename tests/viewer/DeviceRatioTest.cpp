// The grid and the preview on a high-density screen. This binary runs three times: as it is
// (1x), with QT_SCALE_FACTOR=2, and on two screens of ratio 1 and 2 side by side, each in its
// own ctest entry. The logical geometry is the same in both; at 2x
// the back buffers hold twice the pixels per side and a one-pixel picture detail stays one pixel.
#include "tests/viewer/PreviewFixture.h"

#include "catalogue/GridGeometry.h"

#include <QScreen>
#include <QScrollBar>

namespace {

class DeviceRatioTest : public PreviewTest {
 protected:
  // A black lossless picture with one white pixel at `detail`.
  QString DetailPicture(const QString& name, QSize size, QPoint detail, double dpi) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    picture.setPixel(detail, qRgb(255, 255, 255));
    return Tiff(name, picture, dpi);
  }
};

// The bright pixels of `area` in `pixels`.
QList<QPoint> BrightPixels(const QImage& pixels, const QRect& area) {
  QList<QPoint> bright;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(pixels.pixel(x, y)) > 128) bright << QPoint(x, y);
  return bright;
}

QRect ToDevice(const RECT& rect, qreal ratio) {
  return DeviceRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ratio);
}

TEST_F(DeviceRatioTest, GridCellsKeepTheirLogicalPlaceAndThumbnailsTheirDevicePixels) {
  // 316 × 316 pixels: the device size of a large cell's square thumbnail at 2x.
  LoadPaths({DetailPicture("detail.tif", {316, 316}, {101, 57}, 96)});
  CThumbView& view = *frame_->ThumbView();
  const qreal ratio = view.viewport()->devicePixelRatioF();
  view.RedrawAll();
  const CThumbItem& item = *Item("detail.tif");
  ASSERT_NE(item.decoderCode, 0);
  // Logical geometry, the same at every ratio.
  EXPECT_EQ(GetCellSize(app_->m_settings.thumbnailSize), (SIZE{180, 265}));
  EXPECT_EQ(item.cellRect, (RECT{0, 0, 180, 265}));
  EXPECT_EQ(item.thumbRect, (RECT{11, 26, 169, 184}));
  // Pixels at the device's ratio.
  EXPECT_EQ(view.BackBufferImage()->size(), view.viewport()->size() * ratio);
  ASSERT_NE(item.thumbDC, nullptr);
  EXPECT_EQ(item.thumbDC->Surface()->size(), QSize(158, 158) * ratio);
  const POINT scroll{view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
  const RECT thumb{item.cellRect.left + item.thumbRect.left - scroll.x, item.cellRect.top + item.thumbRect.top - scroll.y,
                   item.cellRect.left + item.thumbRect.right - scroll.x,
                   item.cellRect.top + item.thumbRect.bottom - scroll.y};
  const QRect shown = ToDevice(thumb, ratio);
  if (ratio == 2) {
    EXPECT_EQ(BrightPixels(*view.BackBufferImage(), shown), QList<QPoint>{shown.topLeft() + QPoint(101, 57)});
  } else {
    // Halved, the detail is a faint spot: no pixel of it is white.
    EXPECT_TRUE(BrightPixels(*view.BackBufferImage(), shown).isEmpty());
  }
}

TEST_F(DeviceRatioTest, PreviewRendersAtDevicePixelsWithItsCacheCountedInThem) {
  // 600 × 300 pixels over 100 × 50 mm: the preview shows it 300 × 150 logical pixels, which are
  // 600 × 300 device pixels at 2x.
  LoadPaths({DetailPicture("detail.tif", {600, 300}, {301, 151}, 152.4)});
  Focus("detail.tif");
  WithPreview([&](CPreviewDlg& preview) {
    const qreal ratio = preview.devicePixelRatioF();
    WaitRendered(preview);
    app_->m_bZoomToFit = 0;
    app_->m_nZoomPercent = 100;
    preview.repaint();
    EXPECT_EQ(preview.BackBuffer()->size(), preview.size() * ratio);
    EXPECT_EQ(preview.CacheSize(false), QSize(300, 150) * ratio);
    const RECT zoomed = ZoomedRect(DisplayRect(Item("detail.tif")->imageRect, 0, false), 100, View(), {0, 0});
    EXPECT_EQ(zoomed.right - zoomed.left, 300);
    const QRect shown = ToDevice(zoomed, ratio).intersected(ToDevice(View(), ratio));
    const QList<QPoint> bright = BrightPixels(*preview.BackBuffer(), shown);
    if (ratio == 2) {
      EXPECT_EQ(bright, QList<QPoint>{ToDevice(zoomed, ratio).topLeft() + QPoint(301, 151)});
    } else {
      EXPECT_TRUE(bright.isEmpty());
    }
  });
}

QScreen* ScreenOfRatio(qreal ratio) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->devicePixelRatio() == ratio) return screen;
  return nullptr;
}

// The window moved from a 1x screen to a 2x one redraws there at 2x, without a restart, its
// cells where they were in logical pixels.
TEST_F(DeviceRatioTest, MovingToAScreenOfAnotherRatioRedrawsAtThatRatio) {
  QScreen* plain = ScreenOfRatio(1);
  QScreen* dense = ScreenOfRatio(2);
  if (!plain || !dense) GTEST_SKIP() << "needs screens of ratio 1 and 2 (the two-screen ctest entry)";
  frame_->move(plain->geometry().topLeft() + QPoint(20, 20));
  LoadPaths({DetailPicture("detail.tif", {316, 316}, {101, 57}, 96)});
  CThumbView& view = *frame_->ThumbView();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.BackBufferImage()->size() == view.viewport()->size(); }));
  const RECT cell = Item("detail.tif")->cellRect;
  const QImage before = *view.BackBufferImage();

  frame_->move(dense->geometry().topLeft() + QPoint(20, 20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.viewport()->devicePixelRatioF() == 2; }));
  view.viewport()->repaint();
  EXPECT_EQ(view.BackBufferImage()->size(), view.viewport()->size() * 2);
  EXPECT_EQ(Item("detail.tif")->cellRect, cell);
  // The cell's frame and fill at 2x are its 1x pixels, each as a 2 × 2 block.
  const QImage after = *view.BackBufferImage();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(after.pixel(2 * x + 1, 2 * y + 1), before.pixel(x, y)) << x << ", " << y;
}

}  // namespace
