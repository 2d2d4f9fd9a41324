#pragma once

#include "catalogue/CellPainting.h"
#include "platform/base/WinTypes.h"

#include <QCache>
#include <QImage>

class MemoryDC;

// Laying out caption text is the costly part of drawing a cell, so the pixels of the captions
// last shown are kept and copied into the next cells with the same label. A caption's pixels
// are painted once on a canvas as the cell paints them: its frames (which lie under the caption
// wherever they meet it) and then the caption. The label is the key: an item whose name, size,
// time, selection or focus changed finds no pixels of its old look.
class CaptionCache {
 public:
  // Paints the caption of `label` into the cell `cell` of `dc`, whose frames are painted already.
  void Paint(MemoryDC& dc, const RECT& cell, const CellLabel& label);
  // Keeps the pixels of at least this many captions (about the cells a window shows).
  void KeepAtLeast(int captions);

 private:
  // The kept pixels of the label's caption, painted now if need be; none when no canvas could be
  // had.
  const QImage* PixelsOf(const CellLabel& label);
  QImage PaintOnCanvas(const CellLabel& label) const;

  QCache<CellLabel, QImage> pixels_;
};
