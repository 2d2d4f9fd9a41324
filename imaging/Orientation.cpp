/*
 * Maps Exif orientations to clockwise turns; the two functions must agree, because exactly the odd
 * turn counts exchange the sides.
 */
#include "imaging/Orientation.h"

int QuarterTurnsForOrientation(int orientation) {
  switch (orientation) {
    case 2:
    case 6: return 1;
    case 3:
    case 7: return 2;
    case 4:
    case 8: return 3;
    default: return 0;
  }
}

bool OrientationExchangesSides(int orientation) {
  return orientation == 2 || orientation == 4 || orientation == 6 || orientation == 8;
}
