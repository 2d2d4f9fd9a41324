/*
 * Converts pixels to tenths of a millimetre at 254 per inch: 600 pixels at 300 dpi give 508.
 */
#include "imaging/PhysicalSize.h"

#include <limits>

namespace {

bool FitsASide(double tenths) { return tenths >= 0 && tenths <= double(std::numeric_limits<int32_t>::max()); }

}  // namespace

RECT PhysicalSizeOf(double width, double height, double xDpi, double yDpi) {
  // The negated comparison also turns away NaN, which a test for <= 0 would let through.
  if (!(xDpi > 0) || !(yDpi > 0)) return {};
  const double right = width * 254 / xDpi, bottom = height * 254 / yDpi;
  if (!FitsASide(right) || !FitsASide(bottom)) return {};
  return {0, 0, int32_t(right), int32_t(bottom)};
}
