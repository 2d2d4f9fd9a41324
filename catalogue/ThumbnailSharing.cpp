/*
 * Passes thumbnail pixels between items by giving each holder its own memory context and bitmap
 * over the same image data. Sharing fills a second item from the first, while keeping and
 * restoring move one item's picture to and from thumbCopyDC. Where thumbDC is replaced,
 * thumbBitmap is taken from the new context straight after, so both name the same bitmap.
 */
#include "catalogue/ThumbnailSharing.h"

#include "catalogue/ThumbItem.h"

namespace {

// A device context over a new bitmap that shares the pixels of `dc`'s, at its logical size and
// device-pixel ratio.
std::unique_ptr<MemoryDC> SharingPixelsOf(const MemoryDC& dc) {
  auto sharing = std::make_unique<MemoryDC>();
  sharing->SelectBitmap(std::make_shared<GdiBitmap>(*dc.Surface(), dc.Bounds().size(), dc.Ratio()));
  return sharing;
}

bool HasPixels(const std::unique_ptr<MemoryDC>& dc) { return dc && dc->Surface(); }

}  // namespace

void ShareThumbnail(const CThumbItem& source, CThumbItem& copy) {
  if (!HasPixels(source.thumbDC) || source.decoderCode == 0) return;
  if ((source.appliedEdits & kEditCorrected) != (copy.appliedEdits & kEditCorrected)) return;
  copy.decoderCode = source.decoderCode;
  copy.imageRect = source.imageRect;
  copy.thumbRect = source.thumbRect;
  copy.shootingInfo = source.shootingInfo;
  copy.thumbDC = SharingPixelsOf(*source.thumbDC);
  copy.thumbBitmap = copy.thumbDC->SelectedBitmap();
}

void KeepUneditedThumbnail(CThumbItem& item) {
  // The first kept picture wins; a later call would otherwise overwrite the unedited one with an
  // edited one.
  if (item.thumbCopyDC || !HasPixels(item.thumbDC)) return;
  item.thumbCopyDC = SharingPixelsOf(*item.thumbDC);
}

void RestoreUneditedThumbnail(CThumbItem& item) {
  if (!HasPixels(item.thumbCopyDC) || !item.thumbDC) return;
  // Shares again instead of moving the kept picture out, so it is still there for another revert.
  item.thumbDC = SharingPixelsOf(*item.thumbCopyDC);
  item.thumbBitmap = item.thumbDC->SelectedBitmap();
}
