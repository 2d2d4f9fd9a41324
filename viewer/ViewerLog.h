#pragma once

#include <QLoggingCategory>

// The preview's diagnostics ("pictavo.viewer"): pictures it could not show.
Q_DECLARE_LOGGING_CATEGORY(lcViewer)
