#pragma once

#include "app/AppSettings.h"

// Reads every key of the settings file into the record; FALSE only when the file cannot be
// read (the record may then be partly filled).
BOOL ReadSettingsFile(const QString& path, AppSettings* settings);

// Writes the whole record as a new file (keys the layout does not know disappear). The file is
// replaced in one step, so a failed write leaves the previous file as it was. Always TRUE:
// write errors are not reported.
BOOL WriteSettingsFile(const QString& path, const AppSettings& settings);

// What the record remembers of the run at exit: with start rule 0 the folder shown last and its
// tree path; otherwise an empty tree path and the last folder as it was.
void RememberLastFolder(AppSettings* settings, const QString& currentFolder, const QString& treePath);

// "APPNAME1" … "APPNAME9", "APPNAME:" for entries 0 … 9.
QString LauncherKey(const QString& word, int index);
