/*
 * Gives a progress window its title and range; without an owner the title is empty.
 */
#include "app/CountProgress.h"

#include <QProgressDialog>

void SetUpCountProgress(QProgressDialog& progress, QWidget* owner, int count) {
  progress.setWindowTitle(owner ? owner->windowTitle() : QString());
  progress.setRange(0, count);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
}
