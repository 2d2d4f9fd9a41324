#pragma once

#include <QLoggingCategory>

// The imaging core's diagnostics ("pictavo.imaging"): what a decoder met instead of a picture.
Q_DECLARE_LOGGING_CATEGORY(lcImaging)
