#pragma once

#include "platform/base/WinTypes.h"

#include <QString>

inline constexpr int kMinZoomPercent = 1;
inline constexpr int kMaxZoomPercent = 400;

// The zoom that fits `image` into `view`, rounded up a step when the view is not a whole
// multiple of the picture, clamped to 1 … 400. With an empty image the current zoom stays.
// The result is also stored in `zoomPercent`.
int ComputeFitZoom(const RECT& view, const RECT& image, int& zoomPercent);

// A typed zoom: "150", "150%", "%150" and "150%x" give 150; the value is clamped to 1 … 400;
// -1 for empty text or text that is no zoom.
int ParseZoomText(const QString& text);
