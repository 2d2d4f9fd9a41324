#pragma once

// The driver's own property sheet: one list per option of the queue's PPD, owned by a window of
// the program. Edits a device mode in place when the user accepts.

#include "platform/spooler/PpdDriver.h"

class QWidget;

bool ShowPropertySheet(QWidget* owner, const PpdDriver& driver, DEVMODEW* devMode);
