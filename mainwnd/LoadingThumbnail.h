#pragma once

// What the loading run does for one item that has no thumbnail: read its shooting information,
// measure its picture (with the decoders' fallbacks), place and draw its thumbnail. It touches
// the item alone, so the run's workers make it on a copy of the item.
//
// An unedited picture's thumbnail goes through the shared thumbnail cache: it is read from
// there when a valid entry exists, else decoded at the size of the cache's class, stored, and
// reduced to the box; entries hold sRGB, the grid the screen's colours. Edited pictures (turned, corrected), RAW files (whose embedded preview is
// their thumbnail), camera JPEGs whose Exif thumbnail serves the box and pictures smaller than
// the box are drawn directly, as the grid draws them.

#include <QtGlobal>

class ImageAccess;
class SharedThumbnailCache;
struct CThumbItem;

// The thumbnail for `thumbMode` in the item's `thumbDC`, or none when no decoder drew it (the
// grid then gives the item its placeholder).
// `ratio` is the device pixels per logical pixel the thumbnail is kept at.
void MakeLoadingThumbnail(ImageAccess& access, const SharedThumbnailCache& cache, CThumbItem& item, int thumbMode,
                          qreal ratio);
