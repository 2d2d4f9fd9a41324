#pragma once

#include "tests/support/WindowDriver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>

// The popup menu open now; null when none is.
inline QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// The item of an open menu for the command; null when the menu has none.
inline QAction* MenuItemFor(const QMenu& menu, int commandId) {
  for (QAction* action : menu.actions()) {
    if (!action->menu() && !action->isSeparator() && action->data().toInt() == commandId) return action;
  }
  return nullptr;
}

// Chooses the item in the open menu with the keyboard: highlighted, then Return.
inline void ChooseInOpenMenu(QMenu& menu, QAction* item) {
  menu.setActiveAction(item);
  QTest::keyClick(&menu, Qt::Key_Return);
}

// Acts on the next popup menu that opens: `act` reads it and may choose an item; a menu it
// leaves open is closed.
class NextMenu {
 public:
  explicit NextMenu(std::function<void(QMenu&)> act)
      : driver_(OpenMenu, {[this, act = std::move(act)](QWidget& popup) {
                  auto& menu = static_cast<QMenu&>(popup);
                  ++shown;
                  act(menu);
                  if (menu.isVisible()) menu.close();
                }}) {}
  int shown = 0;

 private:
  WindowDriver driver_;
};
