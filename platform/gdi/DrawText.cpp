// DrawTextW of the memory device context: GDI's text layout flags on Qt's text engine.
#include "platform/gdi/MemoryDC.h"

#include <QFontMetrics>
#include <QPainter>

// DT_CENTER wins over DT_RIGHT, and the vertical flags count only with DT_SINGLELINE: DT_VCENTER
// alone still gives top alignment.
static int AlignmentOf(unsigned flags) {
  int alignment = (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (flags & DT_SINGLELINE)
    alignment |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  else
    alignment |= Qt::AlignTop;
  if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE)) alignment |= Qt::TextWordWrap;
  else alignment |= Qt::TextSingleLine;
  alignment |= (flags & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  return alignment;
}

int MemoryDC::DrawTextW(QString& text, RECT& rect, unsigned flags) {
  const QFontMetrics metrics(font_);
  const QRect box(rect.left, rect.top, rect.Width(), rect.Height());
  QString shown = text;
  if ((flags & DT_END_ELLIPSIS) && (flags & DT_SINGLELINE)) shown = metrics.elidedText(text, Qt::ElideRight, box.width());
  const int alignment = AlignmentOf(flags);
  const QRect needed = metrics.boundingRect(box, alignment, shown);
  // Measuring moves only the right and bottom edges and returns before the caller's text or the
  // surface is touched.
  if (flags & DT_CALCRECT) {
    rect.right = rect.left + needed.width();
    rect.bottom = rect.top + needed.height();
    return needed.height();
  }
  if ((flags & DT_MODIFYSTRING) && (flags & DT_END_ELLIPSIS)) text = shown;
  QImage* surface = Surface();
  if (!surface) return needed.height();
  QPainter painter(surface);
  // The selected clip region is in device pixels, so it is set before the scale. Everything after
  // is logical: at ratio 2, a box starting at 10 lands on device pixel 20.
  PreparePainter(painter);
  painter.scale(Ratio(), Ratio());
  // Intersecting keeps the text inside both the selected region and the box; with no region
  // selected, the box alone clips.
  if (!(flags & DT_NOCLIP)) painter.setClipRect(box, clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
  painter.setFont(font_);
  if (backgroundMode_ == OPAQUE) painter.fillRect(needed.intersected(box), QColor(kBackgroundColour));
  painter.setPen(QColor(textColour_));
  painter.drawText(box, alignment, shown);
  return needed.height();
}
