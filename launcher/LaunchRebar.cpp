#include "launcher/LaunchRebar.h"

#include "launcher/LauncherContextMenu.h"
#include "platform/resources/ResourceWidgets.h"

#include <QVBoxLayout>

CLaunchRebar::CLaunchRebar(QWidget* parent) : QWidget(parent) {
  setObjectName(ControlObjectName(kRebarId));
  // The menu comes with the release of the right button, never the main window's bar menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // A hidden band takes no room, so the shown one fills the pane.
  auto* bands = new QVBoxLayout(this);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(0);
}

void CLaunchRebar::AddBand(QWidget* band) { layout()->addWidget(band); }

void CLaunchRebar::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<int> command = RunLauncherContextMenu(this, event);
  if (!command) {
    QWidget::mouseReleaseEvent(event);
  } else if (*command) {
    emit CommandChosen(*command);
  }
}
