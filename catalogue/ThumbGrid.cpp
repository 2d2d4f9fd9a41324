// Cell layout and cell drawing of the thumbnail grid.
#include "catalogue/ThumbGrid.h"

#include "catalogue/CellPainting.h"
#include "catalogue/GridColours.h"
#include "catalogue/GridGeometry.h"
#include "catalogue/GridSurface.h"
#include "platform/gdi/MemoryDC.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

namespace {

constexpr int kTurnedMarkerId = 560;
constexpr int kCorrectedMarkerId = 561;
constexpr int kMarkerSize = 16;

RECT Offset(const RECT& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

CThumbGrid::CThumbGrid(CThumbList& list, const CatalogueContext& context, ImageAccess& imageAccess)
    : list_(list), context_(context), imageAccess_(imageAccess) {}

MemoryDC* CThumbGrid::Target() const { return surface_ ? surface_->BackBuffer() : nullptr; }

qreal CThumbGrid::DeviceRatio() const { return surface_ ? surface_->DeviceRatio() : 1; }

// Subtracting the scroll position turns content into view coordinates: a cell top of 450 with the
// view scrolled to 300 lies at 150. The surface is dereferenced unchecked, so callers test
// surface_ or Target() first.
RECT CThumbGrid::CellInView(const CThumbItem& item) const {
  const POINT scroll = surface_->ScrollPosition();
  return Offset(item.cellRect, -scroll.x, -scroll.y);
}

RECT CThumbGrid::ThumbInView(const CThumbItem& item) const {
  const RECT cell = CellInView(item);
  return Offset(item.thumbRect, cell.left, cell.top);
}

bool CThumbGrid::CellIsExposed(const CThumbItem& item) const {
  const MemoryDC* dc = Target();
  // A shadow reaches three pixels beyond the cell's thumbnail, which never leaves the cell.
  const QRect cell = ToQRect(CellInView(item));
  if (!dc || !dc->Surface() || !cell.intersects(dc->Bounds())) return false;
  return !limit_ || limit_->intersects(cell);
}

void CThumbGrid::SelectClip(MemoryDC& dc, const QRegion& region) const {
  dc.SelectClipRgn(limit_ ? region.intersected(*limit_) : region);
}

// Columns and rows count from 1, so the left and top edges use the number less one. With 4 columns
// and cells of 100 by 120, the fifth item wraps to column 1 of row 2: left 0, top 120, right 100,
// bottom 240. Zero columns answers TRUE and leaves the cells as they were.
BOOL CThumbGrid::AssignCells() {
  if (Columns() == 0) return TRUE;
  const SIZE cell = GetCellSize(ThumbMode());
  int column = 1, row = 1;
  bool any = false;
  for (CThumbItem* item : list_.CurrentChain().Visible()) {
    any = true;
    item->cellRect = {cell.cx * (column - 1), cell.cy * (row - 1), cell.cx * column, cell.cy * row};
    if (column % Columns() != 0) {
      ++column;
    } else {
      ++row;
      column = 1;
    }
  }
  return any ? TRUE : FALSE;
}

void CThumbGrid::PlaceThumbnail(CThumbItem& item) { ::PlaceThumbnail(item, ThumbMode()); }

BOOL CThumbGrid::DrawCell(CThumbItem& item, BOOL excludeThumb, BOOL noInvalidate) {
  if (!surface_) return FALSE;
  if (Columns() == 0) return TRUE;
  MemoryDC* dc = Target();
  if (!dc || !CellIsExposed(item)) return TRUE;
  const RECT cell = CellInView(item);
  // Has to precede the clip and the remembered look, which both read thumbRect.
  PlaceThumbnail(item);
  QRegion clip(ToQRect(cell));
  // The thumbnail lies inside the cell, so the exclusive-or cuts exactly its rectangle out; a part
  // outside the cell would be added to the clip instead.
  if (excludeThumb) clip = clip.xored(QRegion(ToQRect(ThumbInView(item))));
  SelectClip(*dc, clip);
  const CellLabel label{CaptionTextOf(item), ViewMode(), ThumbMode(), item.selected == 1, item.focused == 1, dc->Font(),
                        dc->Ratio()};
  PaintCellFrames(*dc, cell, label);
  // Kept caption pixels hold the frames under them, so the caption comes straight after them.
  captions_.Paint(*dc, cell, label);
  if (ViewMode() == kWorkListMode) DrawMarkers(*dc, item, cell);
  if (item.thumbDC) DrawShadowOf(*dc, item);
  RememberDrawn(item);
  // The clip region still describes what was painted, so it is read here before being dropped.
  if (!noInvalidate) surface_->InvalidateAndUpdate(*dc->ClipRegion());
  dc->SelectClipRgn(std::nullopt);
  return TRUE;
}

// The values follow the order of CellLook's fields. Anything else that comes to affect the pixels
// around a thumbnail must join both, or DrawAllCells will skip cells that need drawing.
CThumbGrid::CellLook CThumbGrid::LookOf(const CThumbItem& item) const {
  return {item.cellRect,     item.thumbRect,   item.selected,     item.focused,         item.appliedEdits,
          item.quarterTurns, item.decoderCode, item.thumbDC != nullptr, item.fileName,       item.sizeKiB,
          item.lastWriteTime, ViewMode(),      ThumbMode()};
}

// A cell drawn only in part (a scroll's strip) shows its look whole only when the rest of it
// showed the same look already.
void CThumbGrid::RememberDrawn(const CThumbItem& item) {
  if (!limit_ || ShowsCurrentLook(item)) {
    drawn_.insert_or_assign(&item, LookOf(item));
  } else {
    drawn_.erase(&item);
  }
}

bool CThumbGrid::ShowsCurrentLook(const CThumbItem& item) const {
  const auto found = drawn_.find(&item);
  return found != drawn_.end() && found->second == LookOf(item);
}

void CThumbGrid::DrawMarkers(MemoryDC& dc, const CThumbItem& item, const RECT& cell) {
  const auto copy = [&dc](const QImage& marker, int x, int y) {
    if (marker.isNull()) return;
    dc.StretchImage(marker, {0, 0, kMarkerSize, kMarkerSize}, {x, y, x + kMarkerSize, y + kMarkerSize},
                    COLORONCOLOR);
  };
  // With edit bits 1 and 2, the values 2 and 3 pass this comparison and 1 does not. An item with
  // both edits (3) shows both markers, 16 pixels wide at offsets 5 and 25, which leaves a gap of
  // 4.
  if (item.appliedEdits >= kEditCorrected) copy(Marker(kCorrectedMarkerId), cell.left + 5, cell.top + 5);
  if (item.appliedEdits & kEditTurned) copy(Marker(kTurnedMarkerId), cell.left + 25, cell.top + 5);
}

// Loaded once from the resource library; the library does not change while the program runs.
const QImage& CThumbGrid::Marker(int bitmapId) {
  QImage& marker = bitmapId == kTurnedMarkerId ? turnedMarker_ : correctedMarker_;
  if (marker.isNull()) {
    // A failed load leaves the marker null, so the next call tries again and DrawMarkers draws
    // nothing meanwhile.
    if (const ResourceLibrary* library = CurrentResources())
      marker = LoadResourceBitmap(*library, bitmapId).toImage().convertToFormat(QImage::Format_RGB32);
  }
  return marker;
}

// The caption cache allows two rows more than fit whole, for rows cut by the view's edges: 5
// columns, a height of 600 and cells of 150 give 2 * 5 * (4 + 2) = 60 captions.
BOOL CThumbGrid::DrawAllCells(BOOL excludeThumb) {
  if (Columns() == 0) return TRUE;
  if (!surface_) return FALSE;
  // Captions of the cells shown and of those a scroll back and forth brings in again.
  captions_.KeepAtLeast(2 * Columns() * (surface_->ClientHeight() / GetCellSize(ThumbMode()).cy + 2));
  for (CThumbItem* item : list_.CurrentChain().Visible()) {
    // Around its thumbnail, a cell that already shows its current look would come out the same.
    if (excludeThumb && !limit_) {
      // Placed before the comparison because thumbRect is part of the look.
      PlaceThumbnail(*item);
      if (ShowsCurrentLook(*item)) continue;
    }
    DrawCell(*item, excludeThumb, TRUE);
  }
  return TRUE;
}

BOOL CThumbGrid::ScrollIntoView(const CThumbItem& item) {
  if (!surface_) return FALSE;
  const POINT scroll = surface_->ScrollPosition();
  const int height = surface_->ClientHeight();
  if (item.cellRect.top >= scroll.y && item.cellRect.bottom <= scroll.y + height) return FALSE;
  // Scrolls just far enough. At scroll 300 with a height of 600, a cell ending at 1050 gives 1050
  // - 900 = 150, and one starting at 200 gives -100.
  const int by = item.cellRect.top < scroll.y ? item.cellRect.top - scroll.y
                                              : item.cellRect.bottom - (scroll.y + height);
  surface_->ScrollTo({scroll.x, scroll.y + by});
  // Looks hold content coordinates, which scrolling does not change, so old records would still
  // match and DrawAllCells could skip cells wiped below.
  ForgetDrawnCells();
  if (MemoryDC* dc = Target(); dc && dc->Surface()) {
    dc->SelectClipRgn(std::nullopt);
    dc->FillRect({0, 0, dc->Bounds().width(), dc->Bounds().height()}, GridBackground(ViewMode()));
  }
  return TRUE;
}
