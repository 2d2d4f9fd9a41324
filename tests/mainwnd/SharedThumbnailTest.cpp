// A picture taken from the folder list into the work list shows the folder item's thumbnail
// pixels, shared, until an edit draws the work list's item anew.
#include "tests/mainwnd/MainFrameFixture.h"

#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"


namespace {

const uchar* PixelsOf(const std::unique_ptr<MemoryDC>& dc) { return dc && dc->Surface() ? dc->Surface()->constBits() : nullptr; }

class SharedThumbnailTest : public MainFrameTest {
 protected:
  // The folder list holds p.jpg and q.jpg, loaded; both are added to the work list with the
  // picture-taker bar's button.
  void AddFolderToWorkList() {
    Picture("p.jpg");
    Picture("q.jpg", 80, 120);
    Choose(cmd::kFolderMode);
    frame_->OnFolderSelected({folder_ + "/p.jpg", folder_ + "/q.jpg"});
    FinishLoading();
    Choose(cmd::kSelectAll);
    ClickTakerButton(cmd::kTakerAddToWorkList);
    FinishLoading();
    ASSERT_EQ(app_->m_nViewMode, kWorkListMode);
    folderP_ = ItemNamed(Images().FolderList(), "p.jpg");
    workP_ = ItemNamed(Images().WorkList(), "p.jpg");
    ASSERT_TRUE(folderP_ && workP_ && folderP_->thumbDC && workP_->thumbDC);
  }
  // The pixel the grid shows at the middle of the item's thumbnail.
  QRgb ShownAtThumbnailMiddle(const CThumbItem& item) {
    CThumbView* view = frame_->ThumbView();
    const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const QPoint middle(item.cellRect.left + (item.thumbRect.left + item.thumbRect.right) / 2,
                        item.cellRect.top + (item.thumbRect.top + item.thumbRect.bottom) / 2);
    return view->viewport()->grab().toImage().pixel(middle - scroll);
  }
  QRgb ThumbnailMiddle(const CThumbItem& item) {
    const QImage& pixels = *item.thumbDC->Surface();
    return pixels.pixel(pixels.width() / 2, pixels.height() / 2);
  }

  CThumbItem* folderP_ = nullptr;
  CThumbItem* workP_ = nullptr;
};

TEST_F(SharedThumbnailTest, TheWorkListShowsTheFolderPicturesPixelsUntilItsFirstEditDrawsItsOwn) {
  AddFolderToWorkList();
  const uchar* folderPixels = PixelsOf(folderP_->thumbDC);
  EXPECT_EQ(PixelsOf(workP_->thumbDC), folderPixels);
  EXPECT_EQ(workP_->imageRect, folderP_->imageRect);
  EXPECT_EQ(workP_->shootingInfo, folderP_->shootingInfo);
  EXPECT_FALSE(folderP_->thumbCopyDC || workP_->thumbCopyDC);  // nothing edited, no copy
  const QImage unedited = folderP_->thumbDC->Surface()->copy();
  EXPECT_EQ(ShownAtThumbnailMiddle(*workP_), ThumbnailMiddle(*workP_));

  // The first edit keeps the unedited thumbnail for the revert; a turn changes no pixel.
  ClickCell("p.jpg");
  Choose(cmd::kTurnOn);
  ASSERT_TRUE(workP_->thumbCopyDC);
  EXPECT_EQ(PixelsOf(workP_->thumbCopyDC), folderPixels);

  // The correction draws the work list's thumbnail anew, into pixels of its own; the folder
  // list's stay as they were.
  Choose(cmd::kCorrect);
  ASSERT_EQ(workP_->appliedEdits, kEditTurned | kEditCorrected);
  EXPECT_NE(PixelsOf(workP_->thumbDC), folderPixels);
  EXPECT_EQ(PixelsOf(folderP_->thumbDC), folderPixels);
  EXPECT_EQ(*folderP_->thumbDC->Surface(), unedited);
  EXPECT_EQ(PixelsOf(workP_->thumbCopyDC), folderPixels);

  // The revert shows the kept thumbnail, shared again.
  Choose(cmd::kRevert);
  EXPECT_EQ(workP_->appliedEdits, 0);
  EXPECT_EQ(PixelsOf(workP_->thumbDC), folderPixels);
  EXPECT_EQ(*folderP_->thumbDC->Surface(), unedited);
  EXPECT_EQ(ShownAtThumbnailMiddle(*workP_), unedited.pixel(unedited.width() / 2, unedited.height() / 2));
}

TEST_F(SharedThumbnailTest, AWorkListCopyToBeDrawnCorrectedGetsAThumbnailOfItsOwn) {
  app_->m_settings.qualityOption = 1;  // pictures join the work list corrected
  AddFolderToWorkList();
  EXPECT_EQ(workP_->appliedEdits, kEditCorrected);
  EXPECT_NE(PixelsOf(workP_->thumbDC), PixelsOf(folderP_->thumbDC));
  EXPECT_EQ(ShownAtThumbnailMiddle(*workP_), ThumbnailMiddle(*workP_));
}

}  // namespace
