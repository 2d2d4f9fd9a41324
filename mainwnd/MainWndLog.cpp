/*
 * Defines the main window's log category, with messages below warning off by default.
 */
#include "mainwnd/MainWndLog.h"

Q_LOGGING_CATEGORY(lcMainwnd, "pictavo.mainwnd", QtWarningMsg)
