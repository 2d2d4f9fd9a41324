#include "launcher/LauncherContextMenu.h"

#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"

#include <QAction>
#include <QMenu>

namespace {
constexpr int kLauncherMenuId = 2012;
}

int RunLauncherContextMenu(QWidget* owner, const QPoint& globalPosition) {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return 0;
  const std::vector<MenuNode> popups = ParseMenuTemplate(library->MenuTemplate(kLauncherMenuId));
  if (popups.empty()) return 0;
  QMenu menu(owner);
  FillMenu(&menu, popups.front().children);
  const QAction* chosen = menu.exec(globalPosition);
  return chosen ? chosen->data().toInt() : 0;
}
