#pragma once

#include "catalogue/ThumbItem.h"
#include "platform/base/WinTypes.h"

#include <QFont>
#include <QRect>
#include <QString>

class MemoryDC;

// What a grid cell shows around its thumbnail, and how it is painted: the fill and frames, and
// the caption (file size, write time and name lines with a rule) under the thumbnail box.

// The caption's lines as shown.
struct CaptionText {
  QString size, date, name;
  bool operator==(const CaptionText&) const = default;
};
CaptionText CaptionTextOf(const CThumbItem& item);

// Everything the frames and the caption of a cell depend on besides their place.
struct CellLabel {
  CaptionText text;
  int viewMode = 0, thumbMode = 0;
  bool selected = false, focused = false;
  QFont font;
  qreal ratio = 1;  // device pixels per logical pixel of the buffer the caption is drawn into
  bool operator==(const CellLabel&) const = default;
};
size_t qHash(const CellLabel& label, size_t seed = 0);

// Fill, outer and inner frame and, for the focused cell, the focus frame.
void PaintCellFrames(MemoryDC& dc, const RECT& cell, const CellLabel& label);
// The caption lines and the rule, in the cell's caption colour, with the dc's font.
void PaintCaption(MemoryDC& dc, const RECT& cell, const CellLabel& label);
// Where the caption paints, relative to the cell's top-left corner.
QRect CaptionArea(int thumbMode);
