#pragma once

// Whether a program on this desktop says it opens web pages: an application entry that lists
// text/html itself ($XDG_DATA_HOME, then $XDG_DATA_DIRS). Plain-text editors, offered for HTML
// only because it is a kind of text, do not count: they would show the markup.
bool DesktopHasHtmlHandler();
