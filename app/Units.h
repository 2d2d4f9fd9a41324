#pragma once

#include "platform/base/WinTypes.h"

// Tenths of a millimetre to device pixels at the given resolutions (the device's LOGPIXELSX
// and LOGPIXELSY), computed in floating point and truncated.
POINT TenthsMmToPixels(int logPixelsX, int logPixelsY, int x, int y);

double InchesToMm(float inches);
