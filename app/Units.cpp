/*
 * Converts lengths between units; 254 tenths of a millimetre are one inch, hence the divisor.
 */
#include "app/Units.h"

POINT TenthsMmToPixels(int logPixelsX, int logPixelsY, int x, int y) {
  return {static_cast<int32_t>(static_cast<double>(x) * logPixelsX / 254.0),
          static_cast<int32_t>(static_cast<double>(y) * logPixelsY / 254.0)};
}

double InchesToMm(float inches) { return static_cast<double>(inches) * 25.4; }
