#pragma once

#include <QString>

// Programs and shortcuts as the desktop knows them. A shortcut is a desktop entry (a ".desktop"
// file, any case) or a symbolic link; a program is a regular file the user may execute.

enum class LaunchableKind { None, Shortcut, Program };

// What the file at `path` is, without following a link at `path` itself.
LaunchableKind ClassifyLaunchable(const QString& path);

// The program a shortcut leads to, or "" when it leads to none: a link's final target when that
// is a program; an application entry's Exec program (a bare name looked up in PATH) when Exec
// takes at most one file or URL placeholder and no fixed argument. A hidden or non-application
// entry, an entry without Exec, and a dangling link give "".
QString ReadShortcutTarget(const QString& path);

// How a desktop entry asks its program to be started, where that differs from a launcher
// button's way (no terminal, every selected file in one start): Terminal=true, or an Exec that
// takes one file or URL per start (%f, %u). A link is judged by the entry it leads to; anything
// but a readable application entry is Plain.
enum class EntryStartMode { Plain, InTerminal, OneFilePerStart };
EntryStartMode DesktopEntryStartMode(const QString& path);

// The localised Name of a desktop entry, line breaks turned into spaces; "" when unreadable.
QString DesktopEntryName(const QString& path);

// The Icon value of a desktop entry (a theme name or a file path); "" when it has none.
QString DesktopEntryIcon(const QString& path);

// The Icon value of the first installed application entry ($XDG_DATA_HOME, then $XDG_DATA_DIRS)
// whose Exec runs `program` (compared by canonical path); "" when none does. The installed
// entries are read once per run.
QString InstalledEntryIcon(const QString& program);
