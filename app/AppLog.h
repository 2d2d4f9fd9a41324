#pragma once

#include <QLoggingCategory>

// The application core's diagnostics ("pictavo.app"): warnings only unless QT_LOGGING_RULES
// asks for more.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
