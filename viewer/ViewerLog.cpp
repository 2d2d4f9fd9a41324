#include "viewer/ViewerLog.h"

// QtWarningMsg leaves debug and info messages off by default.
Q_LOGGING_CATEGORY(lcViewer, "pictavo.viewer", QtWarningMsg)
