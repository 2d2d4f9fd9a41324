/*
 * Checks that a window's rectangle survives being written to a record and restored from it. A
 * stored rectangle comes back unchanged when it fits and its screen size matches, is moved or
 * shrunk when it only partly meets a screen, and otherwise gives way to centring the window at its
 * present size. The widget tests work out their expectations from the screen they run on, while
 * those of FitIntoArea and LandingArea use fixed rectangles and need no window.
 */
#include "app/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowPlacement, RestoreMovesToTheRectangleOnTheSameScreen) {
  QWidget window;
  window.resize(300, 200);
  const SIZE screen = ScreenSizeOf(&window);
  // Right and bottom are exclusive: 440 - 40 and 350 - 50 give the 400 x 300 expected below.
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

  // The rectangle itself would land on the screen, so only the differing screen size can cause the
  // centring.
  const WindowPlacementRecord otherScreen{{10, 10, 500, 500}, 0, screen.cx + 640, screen.cy + 56};
  RestoreWindowPlacement(&window, &otherScreen, FALSE);
  EXPECT_EQ(window.geometry(), QRect(centred, QSize(200, 100)));

  // Leaves the centre first; otherwise the position from the previous restore would satisfy the
  // check.
  window.move(0, 0);
  const WindowPlacementRecord empty{{}, 0, screen.cx, screen.cy};
  RestoreWindowPlacement(&window, &empty, FALSE);
  EXPECT_EQ(window.geometry().topLeft(), centred);
}

TEST(WindowPlacement, RectanglesOffTheScreensOrBeyondAnySizeAreCentred) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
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
    // Moves off the centre before each case, so that no case passes on the result of the one
    // before.
    window.move(1, 1);
    const WindowPlacementRecord record{rect, kWindowStateNormal, screen.cx, screen.cy};
    RestoreWindowPlacement(&window, &record, FALSE);
    EXPECT_EQ(window.geometry(), QRect((screen.cx - 200) / 2, (screen.cy - 100) / 2, 200, 100))
        << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
  }

}

// A rectangle that still meets a screen lands on it, moved and shrunk until the window with its
// frame lies inside the screen's available area: its title bar and menus are within reach.
TEST(WindowPlacement, RectanglesPartlyOffTheScreenAreMovedOntoIt) {
  QWidget window;
  window.resize(200, 100);
  // Creates the native window; without it windowHandle() is null and there are no frame margins to
  // read.
  window.winId();
  const QMargins frame = window.windowHandle()->frameMargins();
  const QRect area = window.screen()->availableGeometry();
  const SIZE screen = ScreenSizeOf(&window);
  // QRect's right() and bottom() name the last pixel inside, hence the + 1 in the far corner case.
  // The last rectangle is 3000 x 1900 and has to exceed the available area to be shrunk.
  const struct {
    const char* what;
    RECT rect;
    QRect expected;
  } cases[] = {
      {"left of the screen", {-300, 10, 100, 310}, QRect(area.left() + frame.left(), 10, 400, 300)},
      {"above it", {40, -215, 440, 85}, QRect(40, area.top() + frame.top(), 400, 300)},
      {"beyond its far corner", {area.right() - 50, area.bottom() - 20, area.right() + 350, area.bottom() + 280},
       QRect(QPoint(area.right() + 1 - frame.right() - 400, area.bottom() + 1 - frame.bottom() - 300), QSize(400, 300))},
      {"larger than the screen, as a 1x rectangle read at 2x",
       {-698, -410, 2302, 1490},
       area.marginsRemoved(frame)},
  };
  for (const auto& c : cases) {
    const WindowPlacementRecord record{c.rect, kWindowStateNormal, screen.cx, screen.cy};
    RestoreWindowPlacement(&window, &record, FALSE);
    EXPECT_EQ(window.geometry(), c.expected) << c.what;
    EXPECT_TRUE(area.contains(window.geometry().marginsAdded(frame))) << c.what;
  }
}

TEST(WindowPlacement, FittingKeepsTheFrameInsideAndTheCornerOfAWindowTooLargeForTheArea) {
  // The area spans x 100 to 900 and y 40 to 600. Less the frame, the content may use x 103 to 897
  // and y 70 to 597, which gives the width of 794. A minimum size wins over the area: 900 x 700
  // stays whole and overflows right and bottom, with its top left corner held at 103, 70.
  const QRect area(100, 40, 800, 560);
  const QMargins frame(3, 30, 3, 3);
  const struct {
    const char* what;
    QRect rect;
    WindowFrame frame;
    QRect expected;
  } cases[] = {
      {"inside already", QRect(200, 100, 300, 200), {frame, {}}, QRect(200, 100, 300, 200)},
      {"title bar above the area", QRect(200, 45, 300, 200), {frame, {}}, QRect(200, 70, 300, 200)},
      {"wider than the area", QRect(0, 100, 2000, 200), {frame, {}}, QRect(103, 100, 794, 200)},
      {"minimum size larger than the area", QRect(500, 300, 100, 100), {frame, QSize(900, 700)},
       QRect(103, 70, 900, 700)},
      {"no frame known yet", QRect(850, 550, 100, 100), {}, QRect(800, 500, 100, 100)},
  };
  for (const auto& c : cases) EXPECT_EQ(FitIntoArea(c.rect, area, c.frame), c.expected) << c.what;
}

// Two screens side by side: a window lands on the one it covers most, none when it meets neither.
TEST(WindowPlacement, TheLandingAreaIsTheScreenCoveredMost) {
  const QList<QRect> areas = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
  // Spans x 1400 to 2000: 200 columns on the first screen, 400 on the second. The next one has
  // these shares reversed, and the last starts beyond the right edge at 2880.
  EXPECT_EQ(LandingArea(QRect(1400, 100, 600, 400), areas), areas[1]);
  EXPECT_EQ(LandingArea(QRect(1200, 100, 600, 400), areas), areas[0]);
  EXPECT_EQ(LandingArea(QRect(3000, 100, 600, 400), areas), std::nullopt);
}

// However the window was left, what is written back lies on the screen it is on.
TEST(WindowPlacement, WhatIsSavedLiesWithinTheScreen) {
  QWidget window;
  const QRect area = window.screen()->availableGeometry();
  window.setGeometry(-300, -215, area.width() + 900, 300);
  WindowPlacementRecord saved;
  ASSERT_TRUE(SaveWindowPlacement(&window, &saved));
  // The record's right and bottom are exclusive but this QRect constructor takes the last pixel
  // inside, hence the - 1.
  EXPECT_TRUE(area.contains(QRect(QPoint(saved.rect.left, saved.rect.top), QPoint(saved.rect.right - 1, saved.rect.bottom - 1))))
      << saved.rect.left << "," << saved.rect.top << "," << saved.rect.right << "," << saved.rect.bottom;
  // Only the width was too large, so the height must come through the move unchanged.
  EXPECT_EQ(saved.rect.Height(), 300);
}

TEST(WindowPlacement, MaximisedWindowsKeepTheirNormalRectangle) {
  QWidget window;
  window.setGeometry(30, 40, 320, 240);
  window.show();
  window.showMaximized();
  WindowPlacementRecord saved;
  ASSERT_TRUE(SaveWindowPlacement(&window, &saved));
  EXPECT_EQ(saved.state, kWindowStateMaximised);
  // The rectangle set before maximising, as edges: 30 + 320 = 350 and 40 + 240 = 280.
  EXPECT_EQ(saved.rect, (RECT{30, 40, 350, 280}));
}

}  // namespace
