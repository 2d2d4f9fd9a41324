/*
 * Turns an Exif orientation value into a mirror flag and a count of clockwise quarter turns.
 */
#include "imaging/Orientation.h"

#include "imaging/PropertyValues.h"
#include "platform/gdiplus/GpBitmap.h"

PictureTransform OrientationTransform(int orientation) {
  switch (orientation) {
    case 2: return {true, 0};
    case 3: return {false, 2};
    case 4: return {true, 2};
    // The mirror comes before the turns: left and right swapped, then three turns, gives the
    // transpose.
    case 5: return {true, 3};
    case 6: return {false, 1};
    case 7: return {true, 1};
    case 8: return {false, 3};
    default: return {};
  }
}

PictureTransform OrientationTransformOf(const QString& path) {
  const auto bitmap = GpBitmap::FromFile(path, false);
  return bitmap ? OrientationTransform(OrientationOf(*bitmap)) : PictureTransform();
}
