/*
 * Lets the imaging tests draw into a memory surface and recognise the fixture's quadrant colours
 * in the result.
 */
#include "tests/imaging/ImagingTestSupport.h"

#include "platform/resources/ResourceLibrary.h"
#include "tools/fixtures/Fixtures.h"

#include <cstdlib>

namespace imagingtest {

BackBuffer::BackBuffer(int width, int height) { dc.SelectBitmap(CreateDibSection32(width, height)); }

// Each channel must differ by less than 40, so colours slightly changed by scaling or compression
// still match.
int BackBuffer::QuadrantAt(int x, int y) const {
  const QColor seen(At(x, y));
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    const QColor expected = fixtures::QuadrantColour(quadrant);
    if (std::abs(seen.red() - expected.red()) < 40 && std::abs(seen.green() - expected.green()) < 40 &&
        std::abs(seen.blue() - expected.blue()) < 40)
      return quadrant;
  }
  return -1;
}

// For {0, 0, 60, 60} the samples lie at 15 and 45 each way, ordered top left, top right, bottom
// left, bottom right.
std::array<int, 4> BackBuffer::QuadrantsIn(const RECT& rect) const {
  const int x0 = rect.left + rect.Width() / 4, x1 = rect.left + rect.Width() * 3 / 4;
  const int y0 = rect.top + rect.Height() / 4, y1 = rect.top + rect.Height() * 3 / 4;
  return {QuadrantAt(x0, y0), QuadrantAt(x1, y0), QuadrantAt(x0, y1), QuadrantAt(x1, y1)};
}

DrawRequest RequestFor(const QString& path, DeviceContext& dc, uint16_t decoderCode, int width, int height) {
  return DrawRequest::Into(path, dc, decoderCode, {0, 0, width, height});
}

// Resources that are already current stay in place, so repeated calls are harmless.
void UseEnglishResources() {
  if (CurrentResources()) return;
  SetCurrentResources(ResourceLibrary::Load("409"));
}

}  // namespace imagingtest
