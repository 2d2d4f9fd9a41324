#pragma once

#include <QLoggingCategory>

// The catalogue's diagnostics ("pictavo.catalogue"): files a list did not take and why.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
