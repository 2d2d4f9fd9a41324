#pragma once

// How to add a command
// --------------------
// 1. Name its number once, in mainwnd/CommandIds.h.
// 2. Add one entry to the registry of the window that runs it: CMainFrame::RegisterCommands
//    (mainwnd/MainFrameCommandTable.cpp) or CPreviewDlg::RegisterCommands (viewer/PreviewCommands.cpp):
//    its name, its handler, whether it carries a check mark, and a key of its own if the window
//    takes one outside the menu. It follows the window's command-state flag of its number: give
//    it a rule in mainwnd/CommandStates (main window) or CPreviewDlg::UpdateCommandStates when it
//    is not always offered.
// 3. Give it its place in the resources: an `item <number> <text>` line in the window's menu
//    template (resources/menus/), its string of the same number (status prompt, a line feed,
//    the tooltip) in all nine resources/lang/*/strings.txt, and a button in the toolbar's table
//    if it has one. Menus, toolbar buttons, context menus and keys all reach it through the
//    registry, which also shows its enabled state and mark wherever it appears.
// 4. Test it through what a user touches: tests/mainwnd/EveryMenuItemTest.cpp fails for an enabled
//    menu item whose effect it does not check, so give the new command its row there.

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// One command of a window.
struct CommandEntry {
  int id = 0;
  const char* name = "";  // for the reader of the table and of a failed check
  std::function<void()> run;
  // Whether the command is offered now (its command-state flag); empty: always.
  std::function<bool()> offered;
  // A checkable command's mark is kept here and only its handler changes it.
  bool checkable = false;
  // A key the window runs the command by, besides the menu's own shortcuts.
  QKeySequence key;
  // Runs even while greyed (a thumbnail size is taken during a loading run).
  bool runsWhenGreyed = false;
};

// The commands of one window, and every action that shows one of them: the menu bar's items,
// toolbar buttons and open context menus. Each place shows the command's one enabled state and
// one check mark, and choosing any of them runs the same handler.
class CommandRegistry : public QObject {
  Q_OBJECT

 public:
  explicit CommandRegistry(QObject* owner) : QObject(owner) {}

  void Add(CommandEntry entry);
  bool IsOffered(int commandId) const;

  // Runs the command's handler unless it is not offered; unknown numbers do nothing.
  void Run(int commandId);
  // Runs the command of `key`; false when no command has that key.
  bool RunKey(const QKeySequence& key);

  // Every item chosen from the bar (also items added to it later) runs its command.
  void WireMenuBar(QMenuBar& bar);
  // Clicking any of these actions (toolbar buttons) runs its command; the actions carry their
  // command number as data() and show its state from now on.
  void WireActions(const QList<QAction*>& actions);
  // An item chosen from a context menu (the result of QMenu::exec), as if it were wired.
  void Choose(QAction* action);

  void SetChecked(int commandId, bool checked);
  bool IsChecked(int commandId) const;

  // The enabled state and marks, on every wired action and the menu bars' items.
  void ShowStates();
  // The same on the items of a menu about to open (a context menu).
  void ShowStates(QMenu& menu) const;

 private:
  const CommandEntry* Find(int commandId) const;
  void ShowState(QAction& action) const;
  void ShowStatesOf(const QList<QAction*>& actions) const;

  QMap<int, CommandEntry> entries_;
  QMap<int, bool> checked_;
  QList<QPointer<QMenuBar>> bars_;
  QList<QPointer<QAction>> actions_;
};
