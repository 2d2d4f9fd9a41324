/*
 * Lists by file name the images whose fixed-scale placement overhangs the page, skipping those
 * whose decoder code is zero or whose placement fails.
 */
#include "printing/CroppedAtScale.h"

#include "catalogue/ThumbItem.h"
#include "printing/PagePlan.h"

#include <QFileInfo>

QStringList ImagesCroppedAtScale(const std::vector<CThumbItem*>& images, const PageMetrics& page, int32_t scalePercent) {
  QStringList cropped;
  for (const CThumbItem* item : images) {
    if (item->decoderCode == 0) continue;
    const int32_t width = item->imageRect.Width(), height = item->imageRect.Height();
    // With borderless false the orientation option is not read, so the 1 has no effect.
    const int32_t turns = PlannedQuarterTurns(*item, false, 1);
    PagePlacement placement{};
    if (PlaceTurnedOnPage(width, height, turns, kLayoutFixedScale, scalePercent, page, &placement) &&
        OverhangsPage(placement, page))
      cropped << QFileInfo(item->path).fileName();
  }
  return cropped;
}
