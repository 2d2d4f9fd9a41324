#pragma once

#include "platform/base/WinTypes.h"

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

// Moves the window to the record's rectangle, or centres it on its screen when the rectangle is
// empty or the screen size has changed since. The state is left to the caller. Returns 0.
int RestoreWindowPlacement(QWidget* window, const WindowPlacementRecord* record, BOOL repaint);

// The size of the screen `window` is on (the primary screen when it has none).
SIZE ScreenSizeOf(const QWidget* window);
