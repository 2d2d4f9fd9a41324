#include "launcher/LaunchRebar.h"

#include "launcher/LauncherContextMenu.h"
#include "platform/resources/ResourceWidgets.h"

#include <QMouseEvent>
#include <QVBoxLayout>

CLaunchRebar::CLaunchRebar(QWidget* parent) : QWidget(parent) {
  setObjectName(ControlObjectName(kRebarId));
  // A hidden band takes no room, so the shown one fills the pane.
  auto* bands = new QVBoxLayout(this);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(0);
}

void CLaunchRebar::AddBand(QWidget* band) { layout()->addWidget(band); }

void CLaunchRebar::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::RightButton) return;
  if (const int command = RunLauncherContextMenu(this, event->globalPosition().toPoint())) emit CommandChosen(command);
}
