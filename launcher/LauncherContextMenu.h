#pragma once

class QPoint;
class QWidget;

// Shows sub-menu 0 of the launcher's context menu (resource 2012) at `globalPosition`, owned by
// `owner`; the command chosen, or 0.
int RunLauncherContextMenu(QWidget* owner, const QPoint& globalPosition);
