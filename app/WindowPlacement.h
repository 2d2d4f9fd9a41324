#pragma once

#include "platform/base/WinTypes.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// A window's normal rectangle, its state and the screen size it was taken on. Every number is
// in logical pixels (Qt's device-independent pixels), whatever the screen's scale.
struct WindowPlacementRecord {
  RECT rect;
  int32_t state = 0;  // 0 normal, 1 minimised, 2 maximised
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  friend bool operator==(const WindowPlacementRecord&, const WindowPlacementRecord&) = default;
};

inline constexpr int32_t kWindowStateNormal = 0;
inline constexpr int32_t kWindowStateMinimised = 1;
inline constexpr int32_t kWindowStateMaximised = 2;

// Fills the record from the window: its normal geometry kept inside the available area of the
// screen it is on, its state and the size of that screen. Where the platform tells no global
// positions (Wayland), the record keeps its last known left and top. FALSE when either is missing.
BOOL SaveWindowPlacement(const QWidget* window, WindowPlacementRecord* record);

// Puts the window at the record's rectangle, fitted into the available area of the screen it
// lands on (FitIntoArea), or centres it on its screen, fitted as well, when the rectangle meets no
// screen or the screen size has changed since. Where the platform places windows itself
// (Wayland) only the size is applied. The state is left to the caller. Returns 0.
int RestoreWindowPlacement(QWidget* window, const WindowPlacementRecord* record, BOOL repaint);

// The size of a stored rectangle, worked out without overflow; nothing when it is empty or
// larger than a window can be (a stored file may hold any numbers).
std::optional<QSize> StoredRectSize(const RECT& rect);

// The available area a window at `rect` lands on: the one it overlaps most; nothing when it
// meets none (a monitor unplugged since leaves it nowhere).
std::optional<QRect> LandingArea(const QRect& rect, const QList<QRect>& availableAreas);

// What a window brings to its placement besides its rectangle.
struct WindowFrame {
  QMargins margins;  // the frame around the client area, title bar included; none while unknown
  QSize minimum;     // the client area is never smaller
};

// `rect` (the client area) moved and shrunk so that the window with its frame lies inside
// `area`. A window whose minimum size does not fit keeps its top-left corner in the area, so
// that its title bar and menus stay within reach.
QRect FitIntoArea(const QRect& rect, const QRect& area, const WindowFrame& frame = {});

// The size of the screen `window` is on (the primary screen when it has none).
SIZE ScreenSizeOf(const QWidget* window);
