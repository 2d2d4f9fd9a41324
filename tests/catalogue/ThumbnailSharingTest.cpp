/*
 * Checks that two catalogue items can hold the same thumbnail pixels until one of them is drawn
 * on, and that keeping and restoring the unedited thumbnail works with such sharing. Load() gives
 * an item a plain grey thumbnail, and the tests share it, draw in other colours and read back the
 * first pixel of each holder.
 */
#include "catalogue/ThumbnailSharing.h"

#include "catalogue/ThumbItem.h"

#include <gtest/gtest.h>

namespace {

// A loaded item whose thumbnail is `width` × 20 pixels of one grey.
void Load(CThumbItem& item, int width) {
  item.decoderCode = 4;
  item.imageRect = {0, 0, width * 10, 200};
  item.thumbRect = {11, 26, 11 + width, 46};
  item.thumbBitmap = CreateDibSection32(width, 20);
  item.thumbDC = std::make_unique<MemoryDC>();
  // The bitmap has to be selected first, since the fill draws into whatever the context holds.
  item.thumbDC->SelectBitmap(item.thumbBitmap);
  item.thumbDC->FillRect({0, 0, width, 20}, qRgb(90, 90, 90));
}

QRgb FirstPixel(const CThumbItem& item) { return item.thumbDC->Surface()->pixel(0, 0); }

// Drawing into one holder's pixels, as a redraw of its thumbnail would, leaves the others'.
TEST(ThumbnailSharing, ADrawingIntoSharedPixelsLeavesTheOtherHoldersAlone) {
  CThumbItem folderItem, workItem;
  Load(folderItem, 30);
  ShareThumbnail(folderItem, workItem);
  ASSERT_TRUE(workItem.thumbDC);
  // Equal addresses prove real sharing; constBits() is used because bits() would make QImage
  // detach and copy.
  EXPECT_EQ(workItem.thumbDC->Surface()->constBits(), folderItem.thumbDC->Surface()->constBits());
  EXPECT_EQ(workItem.thumbBitmap, workItem.thumbDC->SelectedBitmap());
  EXPECT_EQ(workItem.thumbRect, folderItem.thumbRect);

  KeepUneditedThumbnail(workItem);
  workItem.thumbDC->FillRect({0, 0, 30, 20}, qRgb(200, 10, 10));
  EXPECT_EQ(FirstPixel(workItem), qRgb(200, 10, 10));
  EXPECT_EQ(FirstPixel(folderItem), qRgb(90, 90, 90));
  EXPECT_EQ(workItem.thumbCopyDC->Surface()->pixel(0, 0), qRgb(90, 90, 90));

  RestoreUneditedThumbnail(workItem);
  EXPECT_EQ(FirstPixel(workItem), qRgb(90, 90, 90));
  // Now the source is drawn on, to show that the restored pixels are independent in this direction
  // too.
  folderItem.thumbDC->FillRect({0, 0, 30, 20}, qRgb(10, 200, 10));
  EXPECT_EQ(FirstPixel(workItem), qRgb(90, 90, 90));
}

TEST(ThumbnailSharing, NothingIsSharedWithoutAThumbnailOrForAnotherCorrection) {
  CThumbItem unloaded, copy;
  ShareThumbnail(unloaded, copy);
  EXPECT_FALSE(copy.thumbDC);

  CThumbItem loaded, corrected;
  Load(loaded, 30);
  // The source's thumbnail was made without this correction, so it would show the wrong picture
  // here.
  corrected.appliedEdits = kEditCorrected;
  ShareThumbnail(loaded, corrected);
  EXPECT_FALSE(corrected.thumbDC);
  EXPECT_TRUE(corrected.imageRect.IsEmpty());

  // Nothing kept means nothing to put back.
  RestoreUneditedThumbnail(loaded);
  EXPECT_EQ(FirstPixel(loaded), qRgb(90, 90, 90));
}

}  // namespace
