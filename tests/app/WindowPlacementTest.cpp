/*
 * Checks how a window's place is saved to a WindowPlacementRecord and restored from it. A record
 * is used as it stands only if its screen size matches the present one and its rectangle is not
 * empty, of a possible size and at least partly on a screen. Otherwise the window keeps its size
 * and is centred.
 */
#include "app/WindowPlacement.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowPlacement, RestoreMovesToTheRectangleOnTheSameScreen) {
  QWidget window;
  window.resize(300, 200);
  const SIZE screen = ScreenSizeOf(&window);
  // The record holds edges, not sizes: 440 - 40 and 350 - 50 give the 400 by 300 expected below.
  const WindowPlacementRecord record{{40, 50, 440, 350}, kWindowStateNormal, screen.cx, screen.cy};
  RestoreWindowPlacement(&window, &record, TRUE);
  EXPECT_EQ(window.geometry(), QRect(40, 50, 400, 300));

  WindowPlacementRecord saved;
  ASSERT_TRUE(SaveWindowPlacement(&window, &saved));
  EXPECT_EQ(saved, record);
  EXPECT_FALSE(SaveWindowPlacement(nullptr, &saved));
  EXPECT_FALSE(SaveWindowPlacement(&window, nullptr));
}

TEST(WindowPlacement, AnotherScreenSizeOrAnEmptyRectangleCentres) {
  QWidget window;
  window.resize(200, 100);
  const SIZE screen = ScreenSizeOf(&window);
  const QPoint centred((screen.cx - 200) / 2, (screen.cy - 100) / 2);

  // Only the screen size is wrong here; the rectangle is an ordinary one.
  const WindowPlacementRecord otherScreen{{10, 10, 500, 500}, 0, screen.cx + 640, screen.cy + 56};
  RestoreWindowPlacement(&window, &otherScreen, FALSE);
  EXPECT_EQ(window.pos(), centred);
  EXPECT_EQ(window.size(), QSize(200, 100));

  // Moved away, so that the centred position cannot be left over from the step before.
  window.move(0, 0);
  const WindowPlacementRecord empty{{}, 0, screen.cx, screen.cy};
  RestoreWindowPlacement(&window, &empty, FALSE);
  EXPECT_EQ(window.pos(), centred);
}

TEST(WindowPlacement, RectanglesOffTheScreensOrBeyondAnySizeAreCentred) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // From kMin to kMax is 4294967295, which would wrap to -1 in 32-bit arithmetic.
  const RECT cases[] = {
      {5000, 40, 5400, 340},        // a monitor that is gone
      {-900, -700, -500, -400},     // above and left of every screen
      {kMin, 0, kMax, 300},         // a width beyond 32 bits
      {0, kMin + 1, 400, kMax},     // a height beyond 32 bits
      {-20000000, 0, 20000000, 300},  // more than a window can be
  };
  QWidget window;
  window.resize(200, 100);
  const SIZE screen = ScreenSizeOf(&window);
  for (const RECT& rect : cases) {
    window.move(1, 1);
    const WindowPlacementRecord record{rect, kWindowStateNormal, screen.cx, screen.cy};
    RestoreWindowPlacement(&window, &record, FALSE);
    EXPECT_EQ(window.geometry(), QRect((screen.cx - 200) / 2, (screen.cy - 100) / 2, 200, 100))
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
  }

  // Partly on a screen is on it: the user can still take the window back.
  const WindowPlacementRecord partly{{-300, 10, 100, 310}, kWindowStateNormal, screen.cx, screen.cy};
  RestoreWindowPlacement(&window, &partly, FALSE);
  // The right edge is at 100, so 100 of the 400 columns are still visible.
  EXPECT_EQ(window.geometry(), QRect(-300, 10, 400, 300));
}

TEST(WindowPlacement, MaximisedWindowsKeepTheirNormalRectangle) {
  QWidget window;
  window.setGeometry(30, 40, 320, 240);
  window.show();
  window.showMaximized();
  WindowPlacementRecord saved;
  ASSERT_TRUE(SaveWindowPlacement(&window, &saved));
  EXPECT_EQ(saved.state, kWindowStateMaximised);
  // The saved rectangle is the one from before maximising, as edges: 30 + 320 = 350 and 40 + 240 =
  // 280.
  EXPECT_EQ(saved.rect, (RECT{30, 40, 350, 280}));
}

}  // namespace
