#pragma once

// The pixels of an item's thumbnail, drawn from its picture file. Nothing here touches the grid,
// the view or another item, so a worker thread may make them for an item no other thread holds
// (the decoders behind ImageAccess are safe on several threads at once).

#include "platform/base/WinTypes.h"

#include <QtGlobal>

class ImageAccess;
class QImage;
struct CThumbItem;

// Draws the item's thumbnail unturned into a new `thumbDC` and `thumbBitmap` at the size the
// thumbnail box of `thumbMode` gives its picture: the item's decoder first, then up to two
// others in turn, each with the picture measured and its shooting information read again by
// the new decoder. False, the item keeping no thumbnail, when its size, place or decoder is
// unknown or no decoder drew it. Sizes are logical; the pixels are kept at `ratio` device
// pixels for each, as the screen shows them.
bool DrawThumbnailPixels(ImageAccess& access, CThumbItem& item, int thumbMode, qreal ratio);
// As above, at `size` instead.
bool DrawThumbnailPixelsAt(ImageAccess& access, CThumbItem& item, SIZE size, qreal ratio);
// Gives the item a thumbnail of `size` made from `pixels` (smoothly scaled to its device pixels).
void SetThumbnailPixels(CThumbItem& item, const QImage& pixels, SIZE size, qreal ratio);
