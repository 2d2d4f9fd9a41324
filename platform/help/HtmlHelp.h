#pragma once

#include <QString>

class QTextBrowser;

// Shows a local HTML page: the desktop's handler for it, or, when the desktop has none (no
// browser installed), a window of our own. The path is handed over as a file URL, never as
// text a program would parse.
void OpenHtmlPage(const QString& file, const QString& caption);

// The window a page is shown in when the desktop cannot open it; null when none is open.
QTextBrowser* OwnPageWindow();
