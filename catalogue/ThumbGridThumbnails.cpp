// Thumbnails of the grid: made once from the image file, then copied into the back buffer with
// the user's quarter turns, with a three-line drop shadow.
#include "catalogue/CatalogueLog.h"
#include "catalogue/GridColours.h"
#include "catalogue/GridGeometry.h"
#include "catalogue/GridSurface.h"
#include "catalogue/ThumbGrid.h"
#include "catalogue/ThumbnailPixels.h"
#include "platform/base/NativeName.h"
#include "platform/gdi/MemoryDC.h"

int CThumbGrid::RenderThumbnail(CThumbItem& item) {
  if (!surface_) return 1;
  // Decoded and kept at the device size of the cell: a large cell at 2x holds 316 × 210 pixels.
  return FinishThumbnail(item, DrawThumbnailPixels(imageAccess_, item, ThumbMode(), DeviceRatio()));
}

int CThumbGrid::AdoptThumbnail(CThumbItem& item, CThumbItem& made) {
  item.decoderCode = made.decoderCode;
  item.imageRect = made.imageRect;
  item.shootingInfo = std::move(made.shootingInfo);
  item.thumbRect = made.thumbRect;
  item.thumbDC = std::move(made.thumbDC);
  item.thumbBitmap = std::move(made.thumbBitmap);
  return CompleteThumbnail(item);
}

int CThumbGrid::CompleteThumbnail(CThumbItem& item) {
  if (!surface_) return 1;
  return FinishThumbnail(item, item.thumbDC != nullptr);
}

// The placeholder for a thumbnail no decoder drew. The unedited copy is kept only when the item
// is first edited (KeepUneditedThumbnail).
int CThumbGrid::FinishThumbnail(CThumbItem& item, bool drawn) {
  if (!drawn) {
    MakePlaceholder(item);
    return 2;
  }
  return 0;
}

// A grey box with a white border and cross filling the thumbnail box; the item gets no decoder,
// so it is never drawn, printed or opened again.
void CThumbGrid::MakePlaceholder(CThumbItem& item) {
  qCWarning(lcCatalogue).noquote() << "no decoder could draw" << DisplayName(item.path) << "(last tried"
                                   << item.decoderCode << "), shown as a broken picture";
  const int box = GetThumbBoxSize(ThumbMode());
  item.decoderCode = 0;
  item.thumbRect = {kThumbBoxLeft, kThumbBoxTop, kThumbBoxLeft + box, kThumbBoxTop + box};
  item.thumbDC = std::make_unique<MemoryDC>();
  item.thumbBitmap = CreateDibSection32(box, box, DeviceRatio());
  item.thumbDC->SelectBitmap(item.thumbBitmap);
  item.thumbDC->SelectPen({PS_SOLID, 1, kPlaceholderLines});
  item.thumbDC->SelectBrush(Brush::Solid(kPlaceholderFill));
  item.thumbDC->Rectangle(0, 0, box, box);
  item.thumbDC->MoveTo(0, 0);
  item.thumbDC->LineTo(box, box);
  item.thumbDC->MoveTo(box, 0);
  item.thumbDC->LineTo(0, box);
}

void CThumbGrid::DrawThumbnails(CThumbItem* item) {
  MemoryDC* dc = Target();
  if (!dc) return;
  const auto draw = [&](CThumbItem& one) {
    if (!one.thumbDC || !CellIsExposed(one)) return;
    dc->SelectClipRgn(limit_);
    CopyThumbnail(*dc, one);
    DrawShadowOf(*dc, one);
    dc->SelectClipRgn(std::nullopt);
  };
  if (item) {
    draw(*item);
    return;
  }
  for (CThumbItem* one : list_.CurrentChain().Visible()) draw(*one);
}

// Quarter turns go through PlgBlt onto the parallelogram of the source's upper-left, upper-right
// and lower-left corners; the half turn's corners sit one pixel off, as they always have. The
// turned pixels are kept with the item, so a redraw only copies them.
void CThumbGrid::CopyThumbnail(MemoryDC& dc, CThumbItem& item) {
  const RECT cell = CellInView(item);
  const int l = item.thumbRect.left, t = item.thumbRect.top, r = item.thumbRect.right, b = item.thumbRect.bottom;
  const SIZE across{r - l, b - t}, upright{b - t, r - l};
  switch (item.quarterTurns) {
    case 1: item.turnedThumb.Update(*item.thumbDC, upright, {{{r, t}, {r, b}, {l, t}}}); break;
    case 2:
      item.turnedThumb.Update(*item.thumbDC, across, {{{r, b - 1}, {l - 1, b}, {r, t - 1}}});
      drawn_.erase(&item);  // the copy reaches a pixel beyond the thumbnail, into the cell
      break;
    case 3: item.turnedThumb.Update(*item.thumbDC, upright, {{{l, b}, {l, t}, {r, b}}}); break;
    default:
      dc.BitBlt(cell.left + l, cell.top + t, r - l, b - t, *item.thumbDC, 0, 0);
      return;
  }
  item.turnedThumb.CopyInto(dc, {cell.left, cell.top});
}


void CThumbGrid::DrawShadowOf(MemoryDC& dc, const CThumbItem& item) {
  if (item.decoderCode == 0) return;
  const RECT thumb = ThumbInView(item);
  const CellColours colours = CellColoursFor(ViewMode(), item.selected == 1);
  for (int i = 0; i < 3; ++i) {
    dc.SelectPen({PS_SOLID, 1, colours.shadow[i]});
    dc.MoveTo(thumb.left + i + 1, thumb.bottom + i);
    dc.LineTo(thumb.right + i + 1, thumb.bottom + i);
    dc.MoveTo(thumb.right + i, thumb.top + i + 1);
    dc.LineTo(thumb.right + i, thumb.bottom + i + 1);
  }
}
