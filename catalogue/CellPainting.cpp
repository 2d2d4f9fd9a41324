/*
 * Turns an item's details into caption text and draws a cell's frames and caption from a label.
 * One table of row offsets per thumbnail size drives both the drawing and the area reported for
 * it, so the two agree. The frames must be painted before the caption, because their fill would
 * cover it.
 */
#include "catalogue/CellPainting.h"

#include "app/ResString.h"
#include "catalogue/GridColours.h"
#include "catalogue/GridGeometry.h"
#include "platform/base/NativeName.h"
#include "platform/gdi/MemoryDC.h"

#include <QHashFunctions>

#include <algorithm>
#include <ctime>

namespace {

// File names are shown as they are: an "&" in one is no mnemonic marker.
constexpr unsigned kCaptionFormat = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX;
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

// The large box is 158 high, so its name row spans 158 + 78 = 236 to 258 of the cell's 265 pixels.
// New offsets must likewise fit the heights in GeometryOf.
CaptionLayout CaptionLayoutOf(int thumbMode) {
  switch (thumbMode) {
    case 1: return {29, 49, -1, -1, 49, 54, 74};
    case 2: return {-1, -1, -1, -1, 34, 34, 53};
    default: return {29, 51, 51, 73, 73, 78, 100};
  }
}

// "%x" and " %X" of the C library in the locale start-up chose.
QString FormatWriteTime(int64_t time) {
  const std::time_t value = static_cast<std::time_t>(time);
  std::tm local{};
  // A time that cannot be broken down leaves the date line empty.
  if (!localtime_r(&value, &local)) return {};
  char text[128];
  const size_t length = std::strftime(text, sizeof text, "%x %X", &local);
  return QString::fromLocal8Bit(text, static_cast<qsizetype>(length));
}

}  // namespace

CaptionText CaptionTextOf(const CThumbItem& item) {
  return {QString::number(item.sizeKiB) + LoadResString(kKiBUnitStringId), FormatWriteTime(item.lastWriteTime),
          DisplayName(item.fileName)};
}

// Covers the same fields as the defaulted comparison. A field added to CellLabel joins that
// comparison by itself; left out here, it would only cause more collisions.
size_t qHash(const CellLabel& label, size_t seed) {
  return qHashMulti(seed, label.text.size, label.text.date, label.text.name, label.viewMode, label.thumbMode,
                    label.selected, label.focused, label.font, label.ratio);
}

void PaintCellFrames(MemoryDC& dc, const RECT& cell, const CellLabel& label) {
  const CellColours colours = CellColoursFor(label.viewMode, label.selected);
  dc.SelectPen({PS_SOLID, 1, colours.outerFrame});
  dc.SelectBrush(Brush::Solid(colours.fill));
  dc.Rectangle(cell.left, cell.top, cell.right, cell.bottom);
  dc.SelectPen({PS_SOLID, 1, colours.innerFrame});
  // The null brush keeps the next rectangles from painting over the fill.
  dc.SelectBrush(Brush::Null());
  dc.Rectangle(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
  if (!label.focused) return;
  dc.SelectPen({PS_SOLID, kFocusFrameWidth, kFocusFrameColour});
  dc.Rectangle(cell.left + 2, cell.top + 2, cell.right - 1, cell.bottom - 1);
}

void PaintCaption(MemoryDC& dc, const RECT& cell, const CellLabel& label) {
  const CaptionLayout layout = CaptionLayoutOf(label.thumbMode);
  const int box = GetThumbBoxSize(label.thumbMode);
  const int right = GetCellSize(label.thumbMode).cx - kCaptionMargin;
  const QRgb colour = CellColoursFor(label.viewMode, label.selected).caption;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colour);
  dc.SelectPen({PS_SOLID, 1, colour});
  // The text is taken by value because DT_MODIFYSTRING lets the drawing call write the shortened
  // text back, and the label must stay as it is.
  const auto line = [&](int top, int bottom, QString text) {
    if (top < 0) return;
    RECT rect{cell.left + kCaptionMargin, cell.top + box + top, cell.left + right, cell.top + box + bottom};
    dc.DrawTextW(text, rect, kCaptionFormat);
  };
  line(layout.sizeTop, layout.sizeBottom, label.text.size);
  line(layout.dateTop, layout.dateBottom, label.text.date);
  dc.MoveTo(cell.left + kCaptionMargin, cell.top + box + layout.rule);
  dc.LineTo(cell.left + right, cell.top + box + layout.rule);
  line(layout.nameTop, layout.nameBottom, label.text.name);
}

QRect CaptionArea(int thumbMode) {
  const CaptionLayout layout = CaptionLayoutOf(thumbMode);
  const int box = GetThumbBoxSize(thumbMode);
  const int right = GetCellSize(thumbMode).cx - kCaptionMargin;
  // Small cells have no size row, so the top is the smaller of the rule and name offsets, both 34.
  const int top = layout.sizeTop >= 0 ? layout.sizeTop : std::min(layout.rule, layout.nameTop);
  const int bottom = std::max(layout.rule + 1, layout.nameBottom);
  // QRect's corner points lie inside it, hence the - 1: small cells give columns 11 to 90 and rows
  // 114 to 132.
  return QRect(QPoint(kCaptionMargin, box + top), QPoint(right - 1, box + bottom - 1));
}
