/*
 * Defines the imaging log category; messages below warning level are off by default.
 */
#include "imaging/ImagingLog.h"

Q_LOGGING_CATEGORY(lcImaging, "pictavo.imaging", QtWarningMsg)
