#pragma once

#include <QLoggingCategory>

// The launcher's diagnostics ("pictavo.launcher"): programs that did not start, pictures not
// handed over and why.
Q_DECLARE_LOGGING_CATEGORY(lcLauncher)
