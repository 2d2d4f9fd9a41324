#include "catalogue/GridGeometry.h"
#include "tests/catalogue/ThumbViewFixture.h"

// A picture far taller than wide, or far wider than tall, still gets a thumbnail: its short
// side is at least one pixel, never the placeholder of a picture that cannot be drawn.
TEST_F(ThumbViewTest, VeryThinPicturesGetAThumbnailAtLeastOnePixelAcross) {
  struct Case {
    int width, height;
    RECT thumb;
  };
  // Small cells: the 80-pixel box at (11, 26); a 1-pixel side sits at the box's middle.
  const Case cases[] = {{20, 3000, {51, 26, 52, 106}}, {3000, 20, {11, 66, 91, 67}}};
  viewMode_ = kWorkListMode;
  settings_.thumbnailSize = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    document_->m_images.WorkList().RemoveAll();
    ShowView(600, 400);
    const QString path = folder_ + QString("/thin-%1x%2.jpg").arg(c.width).arg(c.height);
    ASSERT_TRUE(fixtures::WriteJpeg(path, fixtures::SolidPicture(c.width, c.height, QColor(200, 30, 40))));
    CThumbItem* item = AddLoaded(path);
    ASSERT_EQ(Render(*item), 0);
    EXPECT_NE(item->decoderCode, 0);
    EXPECT_EQ(item->thumbRect, c.thumb);
    view_->RedrawAll();
    // Both ends of the thin line show the picture's red, where the placeholder is grey and white.
    for (const QPoint end : {QPoint(c.thumb.left, c.thumb.top), QPoint(c.thumb.right - 1, c.thumb.bottom - 1)}) {
      const QRgb shown = Pixel(end.x(), end.y());
      EXPECT_GT(qRed(shown), 150) << end.x() << ", " << end.y();
      EXPECT_LT(qBlue(shown), 90) << end.x() << ", " << end.y();
    }
  }
}
