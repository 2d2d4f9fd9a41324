/*
 * Searches for commands depth first in menu order, so an id used twice gives the earlier item; a
 * cascade is looked for only among the popup's direct items.
 */
#include "platform/resources/MenuLookup.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QAction* FindCommandAction(const QList<QAction*>& actions, int commandId) {
  for (QAction* action : actions) {
    // An action with a sub-menu is never itself the match, whatever its data.
    if (action->menu()) {
      if (QAction* found = FindCommandAction(action->menu()->actions(), commandId)) return found;
    } else if (!action->isSeparator() && action->data().toInt() == commandId) {
      return action;
    }
  }
  return nullptr;
}

QMenu* PopupHoldingCommand(const QMenuBar& bar, int commandId) {
  for (QAction* popup : bar.actions()) {
    if (popup->menu() && FindCommandAction(popup->menu()->actions(), commandId)) return popup->menu();
  }
  return nullptr;
}

QAction* FindCascade(const QMenu& popup, const QString& title) {
  for (QAction* action : popup.actions()) {
    // The text still holds its "&", so `title` must have it too.
    if (action->menu() && action->text().compare(title, Qt::CaseInsensitive) == 0) return action;
  }
  return nullptr;
}
