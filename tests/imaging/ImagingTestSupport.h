#pragma once

#include "imaging/DrawRequest.h"
#include "platform/gdi/MemoryDC.h"

#include <QColor>
#include <QString>

#include <array>

namespace imagingtest {

// A black back buffer of the given size.
struct BackBuffer {
  MemoryDC dc;
  BackBuffer(int width, int height);
  QRgb At(int x, int y) const { return dc.Surface()->pixel(x, y); }
  // Which fixture quadrant colour (0 TL red, 1 TR green, 2 BL blue, 3 BR white) is nearest the
  // pixel, -1 when none is close.
  int QuadrantAt(int x, int y) const;
  // The quadrant colours seen at the centres of the four quarters of `rect`.
  std::array<int, 4> QuadrantsIn(const RECT& rect) const;
};

// A request to draw `path` into (0, 0, width, height) of `dc`.
DrawRequest RequestFor(const QString& path, DeviceContext& dc, uint16_t decoderCode, int width, int height);

// Loads the English resource library once, so table lookups give texts.
void UseEnglishResources();

}  // namespace imagingtest
