// Cell layout and cell drawing of the thumbnail grid.
#include "catalogue/ThumbGrid.h"

#include "app/ResString.h"
#include "catalogue/GridColours.h"
#include "catalogue/GridGeometry.h"
#include "catalogue/GridSurface.h"
#include "platform/gdi/MemoryDC.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <ctime>

namespace {

constexpr int kTurnedMarkerId = 560;
constexpr int kCorrectedMarkerId = 561;
constexpr int kMarkerSize = 16;
constexpr unsigned kCaptionFormat = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
constexpr int kCaptionMargin = 11;
constexpr uint32_t kKiBUnitStringId = 5047;

// Caption rows below the thumbnail box, as offsets from the box side B; -1 where a size has no
// such row.
struct CaptionLayout {
  int sizeTop, sizeBottom;
  int dateTop, dateBottom;
  int rule;
  int nameTop, nameBottom;
};

CaptionLayout CaptionLayoutOf(int thumbMode) {
  switch (thumbMode) {
    case 1: return {29, 49, -1, -1, 49, 54, 74};
    case 2: return {-1, -1, -1, -1, 34, 34, 53};
    default: return {29, 51, 51, 73, 73, 78, 100};
  }
}

RECT Offset(const RECT& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

// "%x" and " %X" of the C library in the locale start-up chose.
QString FormatWriteTime(int64_t time) {
  const std::time_t value = static_cast<std::time_t>(time);
  std::tm local{};
  if (!localtime_r(&value, &local)) return {};
  char text[128];
  const size_t length = std::strftime(text, sizeof text, "%x %X", &local);
  return QString::fromLocal8Bit(text, static_cast<qsizetype>(length));
}

}  // namespace

CThumbGrid::CThumbGrid(CThumbList& list, const CatalogueContext& context, ImageAccess& imageAccess)
    : list_(list), context_(context), imageAccess_(imageAccess) {}

MemoryDC* CThumbGrid::Target() const { return surface_ ? surface_->BackBuffer() : nullptr; }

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
  if (!dc || !dc->Surface() || !cell.intersects(dc->Surface()->rect())) return false;
  return !limit_ || limit_->intersects(cell);
}

void CThumbGrid::SelectClip(MemoryDC& dc, const QRegion& region) const {
  dc.SelectClipRgn(limit_ ? region.intersected(*limit_) : region);
}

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
  PlaceThumbnail(item);
  QRegion clip(ToQRect(cell));
  if (excludeThumb) clip = clip.xored(QRegion(ToQRect(ThumbInView(item))));
  SelectClip(*dc, clip);
  DrawFrames(*dc, item, cell);
  if (ViewMode() == kWorkListMode) DrawMarkers(*dc, item, cell);
  DrawCaption(*dc, item, cell);
  if (item.thumbDC) DrawShadowOf(*dc, item);
  RememberDrawn(item);
  if (!noInvalidate) surface_->InvalidateAndUpdate(*dc->ClipRegion());
  dc->SelectClipRgn(std::nullopt);
  return TRUE;
}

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

void CThumbGrid::DrawFrames(MemoryDC& dc, const CThumbItem& item, const RECT& cell) {
  const CellColours colours = CellColoursFor(ViewMode(), item.selected == 1);
  dc.SelectPen({PS_SOLID, 1, colours.outerFrame});
  dc.SelectBrush(Brush::Solid(colours.fill));
  dc.Rectangle(cell.left, cell.top, cell.right, cell.bottom);
  dc.SelectPen({PS_SOLID, 1, colours.innerFrame});
  dc.SelectBrush(Brush::Null());
  dc.Rectangle(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
  if (item.focused != 1) return;
  dc.SelectPen({PS_SOLID, kFocusFrameWidth, kFocusFrameColour});
  dc.Rectangle(cell.left + 2, cell.top + 2, cell.right - 1, cell.bottom - 1);
}

void CThumbGrid::DrawMarkers(MemoryDC& dc, const CThumbItem& item, const RECT& cell) {
  const auto copy = [&dc](const QImage& marker, int x, int y) {
    if (marker.isNull()) return;
    dc.StretchImage(marker, {0, 0, kMarkerSize, kMarkerSize}, {x, y, x + kMarkerSize, y + kMarkerSize},
                    COLORONCOLOR);
  };
  if (item.appliedEdits >= kEditCorrected) copy(Marker(kCorrectedMarkerId), cell.left + 5, cell.top + 5);
  if (item.appliedEdits & kEditTurned) copy(Marker(kTurnedMarkerId), cell.left + 25, cell.top + 5);
}

// Loaded once from the resource library; the library does not change while the program runs.
const QImage& CThumbGrid::Marker(int bitmapId) {
  QImage& marker = bitmapId == kTurnedMarkerId ? turnedMarker_ : correctedMarker_;
  if (marker.isNull()) {
    if (const ResourceLibrary* library = CurrentResources())
      marker = LoadResourceBitmap(*library, bitmapId).toImage().convertToFormat(QImage::Format_RGB32);
  }
  return marker;
}

void CThumbGrid::DrawCaption(MemoryDC& dc, const CThumbItem& item, const RECT& cell) {
  const CaptionLayout layout = CaptionLayoutOf(ThumbMode());
  const int box = GetThumbBoxSize(ThumbMode());
  const int right = GetCellSize(ThumbMode()).cx - kCaptionMargin;
  const QRgb colour = CellColoursFor(ViewMode(), item.selected == 1).caption;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colour);
  dc.SelectPen({PS_SOLID, 1, colour});
  const auto line = [&](int top, int bottom, QString text) {
    if (top < 0) return;
    RECT rect = Offset({kCaptionMargin, box + top, right, box + bottom}, cell.left, cell.top);
    dc.DrawTextW(text, rect, kCaptionFormat);
  };
  line(layout.sizeTop, layout.sizeBottom, QString::number(item.sizeKiB) + LoadResString(kKiBUnitStringId));
  line(layout.dateTop, layout.dateBottom, FormatWriteTime(item.lastWriteTime));
  dc.MoveTo(cell.left + kCaptionMargin, cell.top + box + layout.rule);
  dc.LineTo(cell.left + right, cell.top + box + layout.rule);
  line(layout.nameTop, layout.nameBottom, item.fileName);
}

BOOL CThumbGrid::DrawAllCells(BOOL excludeThumb) {
  if (Columns() == 0) return TRUE;
  if (!surface_) return FALSE;
  for (CThumbItem* item : list_.CurrentChain().Visible()) {
    // Around its thumbnail, a cell that already shows its current look would come out the same.
    if (excludeThumb && !limit_) {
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
  const int by = item.cellRect.top < scroll.y ? item.cellRect.top - scroll.y
                                              : item.cellRect.bottom - (scroll.y + height);
  surface_->ScrollTo({scroll.x, scroll.y + by});
  ForgetDrawnCells();
  if (MemoryDC* dc = Target(); dc && dc->Surface()) {
    dc->SelectClipRgn(std::nullopt);
    dc->FillRect({0, 0, dc->Surface()->width(), dc->Surface()->height()}, GridBackground(ViewMode()));
  }
  return TRUE;
}
