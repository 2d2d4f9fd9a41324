#pragma once

// What the main window's grid shows of an item, read from its back buffer.

#include "catalogue/ThumbItem.h"
#include "catalogue/ThumbView.h"

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QScrollBar>

#include <cstdlib>
#include <functional>
#include <optional>

namespace gridpixels {

// The back buffer's pixel at the middle of the item's thumbnail; none when its cell is not in
// the view.
inline std::optional<QColor> ThumbnailMiddle(const CThumbView& view, const CThumbItem& item) {
  const QImage* buffer = view.BackBufferImage();
  const int x = item.cellRect.left + (item.thumbRect.left + item.thumbRect.right) / 2 - view.horizontalScrollBar()->value();
  const int y = item.cellRect.top + (item.thumbRect.top + item.thumbRect.bottom) / 2 - view.verticalScrollBar()->value();
  if (!buffer || !buffer->rect().contains(x, y)) return std::nullopt;
  return QColor(buffer->pixel(x, y));
}

// Colours alike to within what JPEG leaves of a flat colour.
inline bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 && std::abs(a.blue() - b.blue()) <= 24;
}

// Calls `onEvent` for every event of `type` the watched object receives.
class EventProbe : public QObject {
 public:
  EventProbe(QObject* watched, QEvent::Type type, std::function<void()> onEvent)
      : type_(type), onEvent_(std::move(onEvent)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) onEvent_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> onEvent_;
};

}  // namespace gridpixels
