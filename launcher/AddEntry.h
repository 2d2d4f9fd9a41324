#pragma once

#include <QString>

class LauncherEntries;

enum class AddOutcome { Added, NotAProgram, QuorvinRefused, Duplicate, Unstorable, StartedOtherwise, Full };

// Adds the program a dropped or chosen file stands for (a program, a desktop entry or a link)
// as the last entry, with its name and icon. The poster application and its loader are refused
// with their message, a path the settings file cannot keep as it is with its own, and so is a
// desktop entry that asks for a terminal or for one file per start; anything that is no
// program, and a program already listed, are passed over silently.
AddOutcome AddEntryFromFile(LauncherEntries& entries, const QString& path);
