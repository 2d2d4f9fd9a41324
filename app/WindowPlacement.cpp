/*
 * Records where a window stands and later puts it back or centres it. RestoreWindowPlacement uses
 * the stored rectangle only if RestorableRect accepts it and the window's present screen has the
 * recorded size.
 */
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

SIZE ScreenSizeOf(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

BOOL SaveWindowPlacement(const QWidget* window, WindowPlacementRecord* record) {
  if (!window || !record) return FALSE;
  // The geometry of a maximised or minimised window is not the one it returns to, so the normal
  // geometry is taken instead.
  const QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
  // Right and bottom lie one past the last pixel, unlike QRect::right(). StoredRectSize relies on
  // this: left 100 and width 800 store right 900, which reads back as 800.
  record->rect = {normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
  // Maximised is tested first, so a maximised window that is also minimised is recorded as
  // maximised.
  record->state = window->isMaximized() ? kWindowStateMaximised
                                        : (window->isMinimized() ? kWindowStateMinimised : kWindowStateNormal);
  const SIZE screen = ScreenSizeOf(window);
  record->screenWidth = screen.cx;
  record->screenHeight = screen.cy;
  return TRUE;
}

std::optional<QSize> StoredRectSize(const RECT& rect) {
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  if (width <= 0 || height <= 0 || width > QWIDGETSIZE_MAX || height > QWIDGETSIZE_MAX) return std::nullopt;
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

std::optional<QRect> RestorableRect(const RECT& rect, const QList<QRect>& availableAreas) {
  const std::optional<QSize> size = StoredRectSize(rect);
  if (!size) return std::nullopt;
  const QRect stored(QPoint(rect.left, rect.top), *size);
  for (const QRect& area : availableAreas) {
    // Any overlap is enough, and the rectangle is returned whole, not clipped to the area.
    if (area.intersects(stored)) return stored;
  }
  return std::nullopt;
}

int RestoreWindowPlacement(QWidget* window, const WindowPlacementRecord* record, BOOL repaint) {
  if (!window || !record) return 0;
  const SIZE screen = ScreenSizeOf(window);
  QList<QRect> availableAreas;
  for (const QScreen* each : QGuiApplication::screens()) availableAreas.append(each->availableGeometry());
  const std::optional<QRect> stored = RestorableRect(record->rect, availableAreas);
  if (!stored || screen.cx != record->screenWidth || screen.cy != record->screenHeight) {
    // The stored size is dropped along with the position: the window keeps the size it has now.
    const QSize size = window->size();
    window->move((screen.cx - size.width()) / 2, (screen.cy - size.height()) / 2);
  } else {
    window->setGeometry(*stored);
  }
  if (repaint) window->update();
  return 0;
}
