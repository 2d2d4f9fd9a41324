#pragma once

#include <optional>

class QMouseEvent;
class QWidget;

// The launcher area's menu comes with the release of the right button. For such a release the
// event is taken (the widgets behind have a menu of their own) and sub-menu 0 of the launcher's
// context menu (resource 2012) is shown at the pointer, owned by `owner`: the command chosen, or
// 0. Any other release gives nullopt and stays the widget's own.
std::optional<int> RunLauncherContextMenu(QWidget* owner, QMouseEvent* release);
