#include "mainwnd/CommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Each number is one command: a second entry would leave one of two handlers unreachable.
void CommandRegistry::Add(CommandEntry entry) {
  Q_ASSERT_X(!entries_.contains(entry.id), entry.name, "a command number registered twice");
  const int id = entry.id;
  entries_.insert(id, std::move(entry));
}

const CommandEntry* CommandRegistry::Find(int commandId) const {
  const auto found = entries_.constFind(commandId);
  return found == entries_.constEnd() ? nullptr : &*found;
}

bool CommandRegistry::IsOffered(int commandId) const {
  const CommandEntry* entry = Find(commandId);
  return entry && (!entry->offered || entry->offered());
}

// A command is refused while it is not offered, as its greyed item or button would be.
void CommandRegistry::Run(int commandId) {
  const CommandEntry* entry = Find(commandId);
  if (!entry || !entry->run) return;
  if (!entry->runsWhenGreyed && !IsOffered(commandId)) return;
  // The handler may replace entries (a language change rebuilds the window's commands).
  const std::function<void()> run = entry->run;
  run();
}

bool CommandRegistry::RunKey(const QKeySequence& key) {
  for (const CommandEntry& entry : entries_) {
    if (!entry.key.isEmpty() && entry.key == key) {
      Run(entry.id);
      return true;
    }
  }
  return false;
}

namespace {

QList<QAction*> ItemsOf(const QList<QAction*>& actions) {
  QList<QAction*> items;
  for (QAction* action : actions) {
    if (action->menu())
      items << ItemsOf(action->menu()->actions());
    else if (!action->isSeparator())
      items << action;
  }
  return items;
}

}  // namespace

// The items there now are wired one by one, as buttons are; items added later (the launcher's
// cascades) are heard through the bar.
void CommandRegistry::WireMenuBar(QMenuBar& bar) {
  bars_ << &bar;
  WireActions(ItemsOf(bar.actions()));
  connect(&bar, &QMenuBar::triggered, this, [this](QAction* action) {
    if (!action->menu() && !actions_.contains(action)) Choose(action);
  });
  ShowStates();
}

void CommandRegistry::WireActions(const QList<QAction*>& actions) {
  for (QAction* action : actions) {
    if (action->isSeparator() || !Find(action->data().toInt())) continue;
    actions_ << action;
    connect(action, &QAction::triggered, this, [this, action] { Choose(action); });
    ShowState(*action);
  }
}

// Qt flips a checkable item's mark before it reports the choice: the mark goes back to the
// command's own, and only the handler changes it.
void CommandRegistry::Choose(QAction* action) {
  if (!action) return;
  const int commandId = action->data().toInt();
  if (action->isCheckable()) action->setChecked(IsChecked(commandId));
  Run(commandId);
}

void CommandRegistry::SetChecked(int commandId, bool checked) {
  checked_[commandId] = checked;
  ShowStates();
}

bool CommandRegistry::IsChecked(int commandId) const { return checked_.value(commandId); }

void CommandRegistry::ShowStates() {
  for (const QPointer<QMenuBar>& bar : bars_) {
    if (bar) ShowStatesOf(bar->actions());
  }
  for (const QPointer<QAction>& action : actions_) {
    if (action) ShowState(*action);
  }
}

void CommandRegistry::ShowStates(QMenu& menu) const { ShowStatesOf(menu.actions()); }

void CommandRegistry::ShowStatesOf(const QList<QAction*>& actions) const {
  for (QAction* action : actions) {
    if (action->menu()) {
      ShowStatesOf(action->menu()->actions());
    } else if (!action->isSeparator()) {
      ShowState(*action);
    }
  }
}

void CommandRegistry::ShowState(QAction& action) const {
  const int commandId = action.data().toInt();
  const CommandEntry* entry = Find(commandId);
  if (!entry) return;
  action.setEnabled(IsOffered(commandId));
  if (!entry->checkable) return;
  action.setCheckable(true);
  action.setChecked(IsChecked(commandId));
}
