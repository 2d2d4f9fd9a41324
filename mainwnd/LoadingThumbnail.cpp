#include "mainwnd/LoadingThumbnail.h"

#include "catalogue/GridGeometry.h"
#include "catalogue/ThumbnailPixels.h"
#include "mainwnd/ThumbnailMeasure.h"

void MakeLoadingThumbnail(ImageAccess& access, CThumbItem& item, int thumbMode) {
  MeasureWithFallbacks(access, item);
  PlaceThumbnail(item, thumbMode);
  DrawThumbnailPixels(access, item, thumbMode);
}
