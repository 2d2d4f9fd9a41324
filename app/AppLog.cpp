/*
 * Defines the logging category object that the application core writes to.
 */
#include "app/AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "pictavo.app", QtWarningMsg)
