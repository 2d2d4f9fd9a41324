#pragma once

// The geometry of a printed page, as pure functions: how an image is turned for the page, the
// size of a borderless paper form, and where the picture lands on the page. Ratios are single
// precision and lengths truncated, as the driver's limits and the page's pixels expect.

#include "platform/base/WinTypes.h"

#include <cstdint>

// Layout modes of the print dialog.
inline constexpr int kLayoutFill = 0;
inline constexpr int kLayoutFit = 1;
inline constexpr int kLayoutFixedScale = 2;
inline constexpr int kLayoutBorderless = 3;


// Whether the image, turned by `quarterTurns`, is wider than high (squares are not).
bool IsWideOnPage(int32_t width, int32_t height, int32_t quarterTurns);

// The turns that print the image upright on a portrait page: a wide image gets one more turn
// (exactly one when it prints from a hand-off file, which is already upright); squares are
// never turned.
int32_t PortraitQuarterTurns(int32_t width, int32_t height, int32_t quarterTurns, bool fromHandOff);

// The turns for a borderless form: option 1 prints tall images across, option 2 wide ones; the
// other way round from the portrait rule. Squares are never turned.
int32_t BorderlessQuarterTurns(int32_t width, int32_t height, int32_t quarterTurns, int orientOption);

// A printer margin of `pixels` device pixels at `dpi`, in tenths of a millimetre rounded up to a
// whole millimetre; 0 for a non-positive resolution.
int32_t MarginTenths(int32_t pixels, int32_t dpi);

// (width, height) in tenths of a millimetre brought within the driver's custom-size limits,
// keeping the aspect ratio where the limits allow. An empty size stays empty.
SIZE FitCustomSize(SIZE size, SIZE largest, SIZE smallest);

// What the printer page offers the picture.
struct PageMetrics {
  int32_t dpiX = 0;
  int32_t dpiY = 0;
  int32_t horzRes = 0;  // printable width, device pixels
  int32_t vertRes = 0;
};

struct PagePlacement {
  RECT dest;             // device pixels of the printable area
  int32_t scalePercent;  // the integer part of the scale used
};

// Where an image of `width` × `height` tenths of a millimetre (already turned) lands in `mode`
// (fill, fit, fixed scale of `fixedScale` percent, borderless). False for an empty image or a
// page without pixels.
bool PlaceOnPage(int32_t width, int32_t height, int mode, int32_t fixedScale, const PageMetrics& page,
                 PagePlacement* placement);

// PlaceOnPage for an image of `width` × `height` as stored, lying turned by `quarterTurns`: the
// box of a turned image is turned with it.
bool PlaceTurnedOnPage(int32_t width, int32_t height, int32_t quarterTurns, int mode, int32_t fixedScale,
                       const PageMetrics& page, PagePlacement* placement);

// Whether the placed picture reaches past the printable area, where the page crops it.
bool OverhangsPage(const PagePlacement& placement, const PageMetrics& page);
