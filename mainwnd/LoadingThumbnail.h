#pragma once

// What the loading run does for one item that has no thumbnail: read its shooting information,
// measure its picture (with the decoders' fallbacks), place and draw its thumbnail. It touches
// the item alone, so the run's workers make it on a copy of the item.

class ImageAccess;
struct CThumbItem;

// The thumbnail for `thumbMode` in the item's `thumbDC`, or none when no decoder drew it (the
// grid then gives the item its placeholder).
void MakeLoadingThumbnail(ImageAccess& access, CThumbItem& item, int thumbMode);
