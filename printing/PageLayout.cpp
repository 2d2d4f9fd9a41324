/*
 * Works out, by arithmetic alone, how a picture is turned, what custom paper size suits it and
 * which pixels it covers. The turns have to be settled first, since an odd count swaps width and
 * height for the placement. Placement converts tenths of a millimetre to pixels, picks a
 * percentage by layout mode and builds a rectangle measured from the printable area's corner,
 * which the overhang test then reads.
 */
#include "printing/PageLayout.h"

#include <algorithm>
#include <utility>

namespace {

bool Turned(int32_t quarterTurns) { return quarterTurns == 1 || quarterTurns == 3; }

int32_t Truncate(float value) { return static_cast<int32_t>(value); }

// `length` × numerator / denominator with a single-precision ratio, truncated.
int32_t Scaled(int32_t length, int32_t numerator, int32_t denominator) {
  const float ratio = static_cast<float>(numerator) / static_cast<float>(denominator);
  return Truncate(static_cast<float>(length) * ratio);
}

float Ratio(int32_t numerator, int32_t denominator) {
  return static_cast<float>(numerator) / static_cast<float>(denominator);
}

// Rounds a scaled length up, through a single-precision -0.01: an exact whole length stays
// itself because the constant is a little under a hundredth.
int32_t ScaledDeviceLength(int32_t length, float percent) {
  constexpr float kMinusHundredth = -0.01f;
  // The negative product is cut toward zero, so subtracting it from 1 rounds up: 1000 at 50
  // percent gives about -499.99999, cut to -499, hence 500.
  return 1 - static_cast<int32_t>(static_cast<double>(length) * static_cast<double>(percent) *
                                  static_cast<double>(kMinusHundredth));
}

}  // namespace

bool IsWideOnPage(int32_t width, int32_t height, int32_t quarterTurns) {
  return Turned(quarterTurns) ? height > width : height < width;
}

int32_t PortraitQuarterTurns(int32_t width, int32_t height, int32_t quarterTurns, bool fromHandOff) {
  // The shape is judged with the stored turns even for a hand-off, but the answer then replaces
  // them: 1 if wide, else 0.
  if (IsWideOnPage(width, height, quarterTurns)) return fromHandOff ? 1 : (quarterTurns + 1) % 4;
  return fromHandOff ? 0 : quarterTurns;
}

int32_t BorderlessQuarterTurns(int32_t width, int32_t height, int32_t quarterTurns, int orientOption) {
  if (width == height) return quarterTurns;
  const bool tall = Turned(quarterTurns) ? height < width : height > width;
  if ((orientOption == 1 && tall) || (orientOption == 2 && !tall)) return (quarterTurns + 3) % 4;
  return quarterTurns;
}

int32_t MarginTenths(int32_t pixels, int32_t dpi) {
  if (dpi <= 0) return 0;
  const auto scaledPixels = static_cast<int32_t>(pixels * 25.4);
  // Adding dpi - 1 makes the integer division round up: 100 pixels at 600 dpi give 2540, then 5
  // whole millimetres, returned as 50.
  return (scaledPixels + dpi - 1) / dpi * 10;
}

SIZE FitCustomSize(SIZE size, SIZE largest, SIZE smallest) {
  const int32_t W = size.cx, H = size.cy;
  const int32_t MW = largest.cx, MH = largest.cy, mw = smallest.cx, mh = smallest.cy;
  if (W <= 0 || H <= 0) return {};
  if (W > MW && H > MH) {
    // The side with the smaller ratio governs, or the other would still exceed its limit: 2000 by
    // 4000 within 1000 by 1000 has ratios 0.5 and 0.25 and becomes 500 by 1000.
    SIZE fitted = Ratio(MW, W) >= Ratio(MH, H) ? SIZE{Scaled(W, MH, H), MH} : SIZE{MW, Scaled(H, MW, W)};
    if (fitted.cy < mh)
      fitted.cy = mh;
    else if (fitted.cx < mw)
      fitted.cx = mw;
    return fitted;
  }
  if (W > MW) return {MW, std::max(Scaled(H, MW, W), mh)};
  if (H > MH) return {std::max(Scaled(W, MH, H), mw), MH};
  if (W >= mw && H >= mh) return size;
  if (W >= mw) return {std::min(Scaled(W, mh, H), MW), mh};
  if (H >= mh) {
    const int32_t height = Scaled(H, mw, W);
    // Too tall once widened: the tallest strip of the narrowest width.
    return height <= MH ? SIZE{mw, height} : SIZE{mw, MH};
  }
  // Here the larger ratio governs: 100 by 50 with a minimum of 200 by 200 needs 2 and 4, so it
  // grows to 400 by 200 before the maximum is checked.
  SIZE grown = Ratio(mw, W) >= Ratio(mh, H) ? SIZE{mw, Scaled(H, mw, W)} : SIZE{Scaled(W, mh, H), mh};
  if (grown.cy > MH) return {Scaled(grown.cx, MH, grown.cy), MH};
  if (grown.cx > MW) return {MW, mh};
  return grown;
}

bool PlaceOnPage(int32_t width, int32_t height, int mode, int32_t fixedScale, const PageMetrics& page,
                 PagePlacement* placement) {
  constexpr double kPerTenthMm = 1.0 / 254;
  const auto W = static_cast<int32_t>(width * page.dpiX * kPerTenthMm);
  const auto H = static_cast<int32_t>(height * page.dpiY * kPerTenthMm);
  const int32_t HR = page.horzRes, VR = page.vertRes;
  if (W <= 0 || H <= 0 || HR <= 0 || VR <= 0) return false;
  const float across = Ratio(HR * 100, W), down = Ratio(VR * 100, H);
  float percent = static_cast<float>(fixedScale);
  // The width alone decides here, so the height may run past the page.
  if (mode == kLayoutBorderless) percent = across;
  if (mode == kLayoutFill) percent = std::max(across, down);
  if (mode == kLayoutFit) percent = std::min(across, down);
  RECT dest{0, 0, ScaledDeviceLength(W, percent), ScaledDeviceLength(H, percent)};
  // Centres the picture; a larger one gets a negative offset, so 1200 pixels on 1000 run from -100
  // to 1100. Borderless stays at the corner.
  if (mode != kLayoutBorderless) {
    const int32_t dx = HR / 2 - dest.right / 2, dy = VR / 2 - dest.bottom / 2;
    dest = {dest.left + dx, dest.top + dy, dest.right + dx, dest.bottom + dy};
  }
  *placement = {dest, static_cast<int32_t>(percent)};
  return true;
}

bool PlaceTurnedOnPage(int32_t width, int32_t height, int32_t quarterTurns, int mode, int32_t fixedScale,
                       const PageMetrics& page, PagePlacement* placement) {
  if (Turned(quarterTurns)) std::swap(width, height);
  return PlaceOnPage(width, height, mode, fixedScale, page, placement);
}

bool OverhangsPage(const PagePlacement& placement, const PageMetrics& page) {
  const RECT& dest = placement.dest;
  return dest.left < 0 || dest.top < 0 || dest.right > page.horzRes || dest.bottom > page.vertRes;
}
