#pragma once

#include "platform/base/WinTypes.h"
#include "platform/gdi/MemoryDC.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <memory>

// A thumbnail as the grid copies a turned one into its cell: the PlgBlt of the thumbnail onto
// the turn's parallelogram, made once and kept, so that a redraw only copies pixels. It is made
// again only when the thumbnail's pixels or the parallelogram change. Pixels a sheared
// parallelogram leaves out stay transparent, so copying the result anywhere gives exactly the
// pixels the PlgBlt itself gives there.
class TurnedThumbnail {
 public:
  // Brings the copy up to date with `source` (its rectangle (0, 0) to `sourceSize`) mapped onto
  // the parallelogram of `corners`, given relative to the cell's top-left corner.
  void Update(const MemoryDC& source, SIZE sourceSize, const std::array<POINT, 3>& corners);
  // Copies the turned thumbnail into `dc` for the cell whose top-left corner is `cellOrigin`.
  void CopyInto(MemoryDC& dc, POINT cellOrigin) const;
  // Gives the memory back; the next Update makes the copy anew.
  void Forget() { turned_.reset(); }

 private:
  // What the copy was made from: the pixels (Qt's cache key changes whenever they change), the
  // source rectangle and the parallelogram.
  struct Origin {
    int64_t pixelsKey = 0;
    int32_t sourceWidth = 0, sourceHeight = 0;
    std::array<int32_t, 6> corners{};
    bool operator==(const Origin&) const = default;
  };

  Origin origin_;
  std::unique_ptr<MemoryDC> turned_;  // none until made, or when the PlgBlt failed
  QPoint offset_;                     // the copy's top-left corner relative to the cell
};
