/*
 * Draws one planned page, scaled to fit the widget. ShowPage and ShowNothing replace the stored
 * plan and picture and ask for a repaint. Painting then works out every position afresh from that
 * state and the widget's present size, so a resize needs no bookkeeping.
 */
#include "printing/PagePreview.h"

#include <QPainter>
#include <QTransform>

namespace {
constexpr int kInset = 6;
}

PagePreview::PagePreview(QWidget* parent) : QWidget(parent) {}

void PagePreview::ShowPage(const PlannedPage& page, const QImage& picture) {
  page_ = page;
  picture_ = picture;
  update();
}

void PagePreview::ShowNothing() {
  page_ = {};
  picture_ = {};
  update();
}

QRectF PagePreview::PaperArea() const {
  if (page_.paper.cx <= 0 || page_.paper.cy <= 0) return {};
  // In a widget of 212 by 312 the inset leaves 200 by 300; a paper of 2000 by 4000 becomes 150 by
  // 300 and starts at (31, 6).
  const QRectF room = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
  const QSizeF paper = QSizeF(page_.paper.cx, page_.paper.cy).scaled(room.size(), Qt::KeepAspectRatio);
  return QRectF(room.center() - QPointF(paper.width() / 2, paper.height() / 2), paper);
}

QRectF PagePreview::OnScreen(const RECT& devicePixels) const {
  const QRectF paper = PaperArea();
  if (paper.isEmpty()) return {};
  // One factor serves both axes because PaperArea kept the aspect ratio.
  const double scale = paper.width() / page_.paper.cx;
  return QRectF(paper.left() + devicePixels.left * scale, paper.top() + devicePixels.top * scale,
                (devicePixels.right - devicePixels.left) * scale, (devicePixels.bottom - devicePixels.top) * scale);
}

void PagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const QRectF paper = PaperArea();
  if (paper.isEmpty()) return;
  painter.fillRect(paper, Qt::white);
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.drawRect(paper);
  const QRectF printable = OnScreen(page_.printable);
  painter.save();
  // The clip does the cropping; restore lifts it before the dashed outline is drawn.
  painter.setClipRect(printable);
  const QRectF picture = OnScreen(page_.picture);
  if (!picture_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture, picture_.transformed(QTransform().rotate(90.0 * page_.quarterTurns)));
  } else {
    painter.fillRect(picture, Qt::lightGray);
  }
  painter.restore();
  painter.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
  painter.drawRect(printable);
}
