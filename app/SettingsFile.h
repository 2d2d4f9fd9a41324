#pragma once

#include "app/AppSettings.h"

// Reads every key of the settings file into the record; FALSE when the file cannot be read
// (also a FIFO or an absurdly large file).
BOOL ReadSettingsFile(const QString& path, AppSettings* settings);

// Writes the whole record as a new file (keys the layout does not know disappear). The file is
// replaced in one step, so a failed write leaves the previous file as it was. Every value reads
// back as it was written: values with blanks at either end are quoted, and a value no line can
// hold (a line break in it) or a path longer than 259 characters is written as a missing value.
// Always TRUE: a write the disk refuses is logged, not shown, and the previous file stays.
BOOL WriteSettingsFile(const QString& path, const AppSettings& settings);

// What the record remembers of the run at exit: with start rule 0 the folder shown last and its
// tree path; otherwise an empty tree path and the last folder as it was.
void RememberLastFolder(AppSettings* settings, const QString& currentFolder, const QString& treePath);

// "APPNAME1" … "APPNAME9", "APPNAME:" for entries 0 … 9.
QString LauncherKey(const QString& word, int index);
