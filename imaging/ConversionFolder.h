#pragma once

#include <QString>

// The destination folder of a conversion, as the user typed it.

// "~" and "~/…" start at the home folder, and so does a relative path; an absolute path stays as
// typed. "" for an empty text.
QString ResolveTargetFolder(const QString& text);

// Creates the folder with its missing parents when it does not exist; whether files can then be
// written into it. Nothing is created for an empty path.
bool PrepareTargetFolder(const QString& folder);
