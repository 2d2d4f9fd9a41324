#pragma once

#include <QString>

// Where the help file of a language lies: share/pictavo beside the program's bin folder.
QString HelpFilePathFor(const QString& languageCode);

// Opens the program's help: the file at `helpFilePath` (the language's), else the English file
// in the same folder; when neither exists, error 8 and nothing more.
void OpenHelpFile(const QString& helpFilePath);
