#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// Finding the items of menus filled from menu resources, whose actions carry their command id
// as data().

// The action of `commandId` among `actions` or anywhere in their sub-menus; nullptr when none.
QAction* FindCommandAction(const QList<QAction*>& actions, int commandId);

// The menu bar's popup that holds `commandId` at any depth; nullptr when none does.
QMenu* PopupHoldingCommand(const QMenuBar& bar, int commandId);

// The cascade item of `popup` titled `title` (letter case aside); nullptr when it has none.
QAction* FindCascade(const QMenu& popup, const QString& title);

// Runs `command` with the command id of every item chosen from the bar, by mouse, key or
// accelerator, as long as `context` lives. A checkable item's mark stays as the user saw it
// when choosing (Qt flips it first): the command itself sets the mark it ends with.
void ConnectMenuCommands(QMenuBar& bar, QObject* context, std::function<void(int commandId)> command);
