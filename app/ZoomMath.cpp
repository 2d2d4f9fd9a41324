/*
 * Turns sizes and typed text into a zoom percentage, with both paths ending in the same clamp to
 * the zoom limits.
 */
#include "app/ZoomMath.h"

#include <algorithm>

int ComputeFitZoom(const RECT& view, const RECT& image, int& zoomPercent) {
  const int viewWidth = view.Width(), viewHeight = view.Height();
  const int imageWidth = image.Width(), imageHeight = image.Height();
  // Leaves before either division, so a zero side never becomes a divisor.
  if (imageWidth == 0 || imageHeight == 0) return zoomPercent;
  const double byHeight = static_cast<double>(viewHeight) / imageHeight;
  const double byWidth = static_cast<double>(viewWidth) / imageWidth;
  int zoom;
  // The smaller ratio wins, so the other side fits too. A 500-wide view of a 1000-wide picture
  // gives 50 + 1 = 51.
  if (byHeight < byWidth) {
    zoom = static_cast<int>(byHeight * 100) + (viewHeight % imageHeight != 0 ? 1 : 0);
  } else {
    zoom = static_cast<int>(byWidth * 100) + (viewWidth % imageWidth != 0 ? 1 : 0);
  }
  zoomPercent = std::clamp(zoom, kMinZoomPercent, kMaxZoomPercent);
  return zoomPercent;
}

int ParseZoomText(const QString& text) {
  if (text.isEmpty()) return -1;
  const QString digits = text.startsWith('%') ? text.mid(1) : text;
  long long value = 0;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    const QChar c = digits[i];
    if (c.isDigit() && c.unicode() < 128) {
      // The cap keeps a long run of digits from overflowing.
      value = std::min<long long>(value * 10 + (c.unicode() - '0'), 1000000);
      continue;
    }
    if (i == 0 || c != '%') return -1;
    break;
  }
  // A lone "%" has no digits and gives 1.
  return static_cast<int>(std::clamp<long long>(value, kMinZoomPercent, kMaxZoomPercent));
}
