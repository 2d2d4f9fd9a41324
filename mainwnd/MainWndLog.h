#pragma once

#include <QLoggingCategory>

// The main window's diagnostics ("pictavo.mainwnd"): files a folder holds that the window leaves out.
Q_DECLARE_LOGGING_CATEGORY(lcMainwnd)
