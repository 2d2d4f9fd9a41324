/*
 * Defines the launcher's log category; by default only warnings and above appear.
 */
#include "launcher/LauncherLog.h"

Q_LOGGING_CATEGORY(lcLauncher, "pictavo.launcher", QtWarningMsg)
