#pragma once

#include "platform/base/WinTypes.h"

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// A window's normal rectangle, its state and the screen size it was taken on.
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

// Fills the record from the window: its normal geometry, its state and the size of the screen
// it is on. FALSE when either is missing.
BOOL SaveWindowPlacement(const QWidget* window, WindowPlacementRecord* record);

// Moves the window to the record's rectangle, or centres it on its screen when the rectangle
// cannot be restored (RestorableRect) or the screen size has changed since. The state is left
// to the caller. Returns 0.
int RestoreWindowPlacement(QWidget* window, const WindowPlacementRecord* record, BOOL repaint);

// The size of a stored rectangle, worked out without overflow; nothing when it is empty or
// larger than a window can be (a stored file may hold any numbers).
std::optional<QSize> StoredRectSize(const RECT& rect);

// The stored rectangle when a window can be put there: a size StoredRectSize accepts, meeting
// at least one of the screens' available areas (a monitor unplugged since leaves it nowhere).
std::optional<QRect> RestorableRect(const RECT& rect, const QList<QRect>& availableAreas);

// The size of the screen `window` is on (the primary screen when it has none).
SIZE ScreenSizeOf(const QWidget* window);
