/*
 * Draws captions by copying kept pixels: a label is looked up, painted on an off-screen canvas on
 * a miss, and the result stretched into the cell. With no pixels to copy, the caption is painted
 * straight into the target.
 */
#include "catalogue/CaptionCache.h"

#include "catalogue/GridGeometry.h"
#include "platform/gdi/MemoryDC.h"

void CaptionCache::Paint(MemoryDC& dc, const RECT& cell, const CellLabel& label) {
  const QImage* pixels = PixelsOf(label);
  if (!pixels) {
    PaintCaption(dc, cell, label);
    return;
  }
  const QRect area = CaptionArea(label.thumbMode).translated(cell.left, cell.top);
  dc.StretchImage(*pixels, {0, 0, pixels->width(), pixels->height()},
                  {area.left(), area.top(), area.right() + 1, area.bottom() + 1}, COLORONCOLOR);
}

const QImage* CaptionCache::PixelsOf(const CellLabel& label) {
  if (const QImage* kept = pixels_.object(label)) return kept;
  QImage painted = PaintOnCanvas(label);
  if (painted.isNull()) return nullptr;
  auto* kept = new QImage(std::move(painted));
  // QCache owns the image from here and deletes it at once if its cost of 1 exceeds the limit, so
  // the pointer is used only after a successful insert; a later insert may evict it.
  return pixels_.insert(label, kept) ? kept : nullptr;
}

QImage CaptionCache::PaintOnCanvas(const CellLabel& label) const {
  const QRect area = CaptionArea(label.thumbMode);
  MemoryDC canvas;
  canvas.SelectBitmap(CreateDibSection32(area.width(), area.height(), label.ratio));
  canvas.SelectFont(label.font);
  // The cell placed so that the caption area is the canvas.
  const SIZE size = GetCellSize(label.thumbMode);
  // For large cells the area starts at (11, 187), so the cell runs from (-11, -187) to (169, 78).
  const RECT cell{-area.left(), -area.top(), size.cx - area.left(), size.cy - area.top()};
  PaintCellFrames(canvas, cell, label);
  PaintCaption(canvas, cell, label);
  return canvas.Surface() ? *canvas.Surface() : QImage();
}

void CaptionCache::KeepAtLeast(int captions) {
  if (pixels_.maxCost() < captions) pixels_.setMaxCost(captions);
}
