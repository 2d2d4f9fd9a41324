#include "app/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// A Wayland client neither learns where its windows are nor may it put them anywhere: the
// compositor places them. Sizes still are the client's.
bool PlatformPlacesWindows() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

const QScreen* ScreenOf(const QWidget* window) {
  return window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QList<QRect> AvailableAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

WindowFrame FrameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return {handle ? handle->frameMargins() : QMargins(), window->minimumSize()};
}

// Where a window goes: a rectangle and the available area it was fitted into.
struct Target {
  QRect rect;
  QRect area;
};

// The window of `size`, fitted into `area` and centred there with its frame.
Target CentredIn(const QSize& size, const QRect& area, const WindowFrame& frame) {
  const QSize fitted = FitIntoArea(QRect(area.topLeft(), size), area, frame).size();
  const QSize outer = fitted.grownBy(frame.margins);
  const QPoint corner(area.left() + (area.width() - outer.width()) / 2 + frame.margins.left(),
                      area.top() + (area.height() - outer.height()) / 2 + frame.margins.top());
  return {FitIntoArea(QRect(corner, fitted), area, frame), area};
}

// Where a stored rectangle puts the window, when it can be restored as it is: the screen has the
// size it had then, and the rectangle meets one of the screens.
std::optional<Target> StoredTarget(const WindowPlacementRecord& record, const QScreen& screen, const WindowFrame& frame) {
  const std::optional<QSize> size = StoredRectSize(record.rect);
  if (!size || screen.geometry().size() != QSize(record.screenWidth, record.screenHeight)) return std::nullopt;
  const QRect stored(QPoint(record.rect.left, record.rect.top), *size);
  const std::optional<QRect> area = LandingArea(stored, AvailableAreas());
  if (!area) return std::nullopt;
  return Target{FitIntoArea(stored, *area, frame), *area};
}

// A window placed before it has a platform window is fitted once more as it is first shown:
// only from then on does it know its frame (where the platform knows it before mapping).
class FitAgainWhenShown : public QObject {
 public:
  FitAgainWhenShown(QWidget* window, const QRect& area) : QObject(window), area_(area) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (window->windowState() == Qt::WindowNoState) window->setGeometry(FitIntoArea(window->geometry(), area_, FrameOf(window)));
    window->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QRect area_;
};

RECT ToRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

}  // namespace

SIZE ScreenSizeOf(const QWidget* window) {
  const QScreen* screen = ScreenOf(window);
  if (!screen) return {};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

BOOL SaveWindowPlacement(const QWidget* window, WindowPlacementRecord* record) {
  if (!window || !record) return FALSE;
  QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
  if (const QScreen* screen = ScreenOf(window)) {
    const QRect area = screen->availableGeometry();
    // The position Qt reports there is only the one it was last given, not where the window is.
    if (PlatformPlacesWindows())
      normal.moveTopLeft(QPoint(std::clamp(record->rect.left, area.left(), area.right()),
                                std::clamp(record->rect.top, area.top(), area.bottom())));
    normal = FitIntoArea(normal, area, {FrameOf(window).margins, QSize()});
  }
  record->rect = ToRect(normal);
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

std::optional<QRect> LandingArea(const QRect& rect, const QList<QRect>& availableAreas) {
  std::optional<QRect> landing;
  int64_t largest = 0;
  for (const QRect& area : availableAreas) {
    const QRect overlap = area.intersected(rect);
    const int64_t covered = int64_t{overlap.width()} * overlap.height();
    if (covered > largest) {
      largest = covered;
      landing = area;
    }
  }
  return landing;
}

QRect FitIntoArea(const QRect& rect, const QRect& area, const WindowFrame& frame) {
  const QRect room = area.marginsRemoved(frame.margins);
  const QSize size = rect.size().boundedTo(room.size()).expandedTo(frame.minimum).expandedTo(QSize(1, 1));
  // The far edges first, then the near ones: a window too large for the area keeps its corner.
  const int left = std::max(room.left(), std::min(rect.left(), room.left() + room.width() - size.width()));
  const int top = std::max(room.top(), std::min(rect.top(), room.top() + room.height() - size.height()));
  return QRect(QPoint(left, top), size);
}

int RestoreWindowPlacement(QWidget* window, const WindowPlacementRecord* record, BOOL repaint) {
  if (!window || !record) return 0;
  const QScreen* screen = ScreenOf(window);
  if (!screen) return 0;
  const WindowFrame frame = FrameOf(window);
  const Target target =
      StoredTarget(*record, *screen, frame).value_or(CentredIn(window->size(), screen->availableGeometry(), frame));
  if (PlatformPlacesWindows()) {
    window->resize(target.rect.size());
  } else {
    window->setGeometry(target.rect);
    if (!window->windowHandle()) new FitAgainWhenShown(window, target.area);
  }
  if (repaint) window->update();
  return 0;
}
