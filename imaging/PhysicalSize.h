#pragma once

#include "platform/base/WinTypes.h"

// (0, 0, width, height) in tenths of a millimetre of a picture of `width` × `height` pixels at
// the given dots per inch, truncated; empty when a resolution is not positive or a side does
// not fit the rectangle.
RECT PhysicalSizeOf(double width, double height, double xDpi, double yDpi);
