#include "catalogue/ThumbView.h"

#include "app/ResString.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QPainter>

namespace {
constexpr int kHintIconId = 588;
constexpr int kHintTextId = 5048;
constexpr int kHintMargin = 12;
}  // namespace

CThumbView::CThumbView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 80);
}

void CThumbView::RebuildBackBuffer() {
  DrawBackBuffer();
  repaint();
}

void CThumbView::DrawBackBuffer() {
  backBuffer_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  backBuffer_.fill(palette().color(QPalette::Base));
  QPainter painter(&backBuffer_);
  DrawEmptyListHint(painter);
}

void CThumbView::DrawEmptyListHint(QPainter& painter) {
  int x = kHintMargin;
  if (const ResourceLibrary* library = CurrentResources()) {
    const QPixmap icon = LoadMaskedBitmap(*library, kHintIconId);
    painter.drawPixmap(x, kHintMargin, icon);
    x += icon.width() + kHintMargin / 2;
  }
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRect(x, kHintMargin, width() - x - kHintMargin, height() - 2 * kHintMargin),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, LoadResString(kHintTextId));
}

void CThumbView::paintEvent(QPaintEvent*) {
  if (backBuffer_.size() != size()) DrawBackBuffer();
  QPainter painter(this);
  painter.drawImage(0, 0, backBuffer_);
}

// A paint follows every resize; the buffer only has to be ready for it.
void CThumbView::resizeEvent(QResizeEvent*) { DrawBackBuffer(); }
