// The picture-taker bar on whatever screen this run has (ctest runs it at scale 1 and, through
// QT_SCALE_FACTOR, on a dense screen at scales 1.25 to 3): its buttons keep their logical size
// and draw the picture painted for the window's device-pixel ratio, the 2x one at 2x.
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/ScaledBitmap.h"
#include "tests/mainwnd/MainFrameFixture.h"
#include "viewer/LowerPaneFrame.h"

namespace {

// The pictures of button 2400 (normal, pressed, focused, disabled).
constexpr int kSelectAllPictures[] = {2410, 2420, 2430, 2440};

class DenseScreenBarsTest : public MainFrameTest {};

TEST_F(DenseScreenBarsTest, PictureTakerButtonsDrawThePictureOfTheWindowsRatio) {
  Choose(cmd::kFolderMode);
  CBitmapSwitch* button = frame_->LowerPane()->PictureBar()->Button(cmd::kTakerSelectAll);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  EXPECT_EQ(button->size(), QSize(100, 30));
  const qreal ratio = button->devicePixelRatioF();
  const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shown.size(), (QSizeF(100, 30) * ratio).toSize());
  if (ratio != 1 && ratio != 2) return;  // between the two the picture is drawn scaled
  bool onePictureShown = false;
  for (int id : kSelectAllPictures) {
    const QImage picture = ScaledBitmap::LoadMasked(*CurrentResources(), id).ForRatio(ratio).toImage();
    onePictureShown = onePictureShown || shown == picture.convertToFormat(QImage::Format_ARGB32);
  }
  EXPECT_TRUE(onePictureShown) << "at ratio " << ratio;
}

}  // namespace
