#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

// Finding the items of menus filled from menu resources, whose actions carry their command id
// as data().

// The action of `commandId` among `actions` or anywhere in their sub-menus; nullptr when none.
QAction* FindCommandAction(const QList<QAction*>& actions, int commandId);

// The menu bar's popup that holds `commandId` at any depth; nullptr when none does.
QMenu* PopupHoldingCommand(const QMenuBar& bar, int commandId);

// The cascade item of `popup` titled `title` (letter case aside); nullptr when it has none.
QAction* FindCascade(const QMenu& popup, const QString& title);
