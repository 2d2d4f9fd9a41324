#pragma once

#include <QTest>
#include <QWidget>

// Shows `window` and makes it the active one, so focus and keys reach its controls.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}
