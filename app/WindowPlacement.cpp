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
  const QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
  record->rect = {normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
  record->state = window->isMaximized() ? kWindowStateMaximised
                                        : (window->isMinimized() ? kWindowStateMinimised : kWindowStateNormal);
  const SIZE screen = ScreenSizeOf(window);
  record->screenWidth = screen.cx;
  record->screenHeight = screen.cy;
  return TRUE;
}

int RestoreWindowPlacement(QWidget* window, const WindowPlacementRecord* record, BOOL repaint) {
  if (!window || !record) return 0;
  const SIZE screen = ScreenSizeOf(window);
  if (record->rect.IsEmpty() || screen.cx != record->screenWidth || screen.cy != record->screenHeight) {
    const QSize size = window->size();
    window->move((screen.cx - size.width()) / 2, (screen.cy - size.height()) / 2);
  } else {
    window->setGeometry(record->rect.left, record->rect.top, record->rect.Width(), record->rect.Height());
  }
  if (repaint) window->update();
  return 0;
}
