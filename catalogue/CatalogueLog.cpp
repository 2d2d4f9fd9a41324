/*
 * Defines the catalogue's logging category, silent below warnings by default.
 */
#include "catalogue/CatalogueLog.h"

Q_LOGGING_CATEGORY(lcCatalogue, "pictavo.catalogue", QtWarningMsg)
