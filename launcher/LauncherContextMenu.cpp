/*
 * Answers a right-button release with a menu built afresh from the template's first popup, waits
 * for the pick and returns its command.
 */
#include "launcher/LauncherContextMenu.h"

#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace {
constexpr int kLauncherMenuId = 2012;
}

std::optional<int> RunLauncherContextMenu(QWidget* owner, QMouseEvent* release) {
  if (release->button() != Qt::RightButton) return std::nullopt;
  // Taken before the resource checks, so a release whose menu cannot be built is still used up and
  // gives 0.
  release->accept();
  const ResourceLibrary* library = CurrentResources();
  if (!library) return 0;
  const std::vector<MenuNode> popups = ParseMenuTemplate(library->MenuTemplate(kLauncherMenuId));
  if (popups.empty()) return 0;
  QMenu menu(owner);
  FillMenu(&menu, popups.front().children);
  const QAction* chosen = menu.exec(release->globalPosition().toPoint());
  return chosen ? chosen->data().toInt() : 0;
}
