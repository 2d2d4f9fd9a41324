#pragma once

// Installing the build into a prefix, and running the installed program the way a desktop
// starts it: an argument vector, its own environment and working folder.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace installed {

// `cmake --install` of the test's build folder into `prefix`; the installed files (absolute
// paths, from the install manifest) go to `files`. False, with the tool's output on stderr, on failure.
bool Install(const QString& prefix, QStringList* files);

struct ToolResult {
  bool finished = false;  // ran and ended by itself within its time
  int exitCode = -1;
  QString output;  // standard output and error together
};
ToolResult RunTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// A user's start of the program: a private home and runtime folder below `home`, the virtual
// printer's scheduler, the offscreen platform, the session language `locale`.
QProcessEnvironment UserEnvironment(const QString& home, const QString& locale);

// The settings file the program writes when its main window closes, for that home.
QString SettingsFile(const QString& home);

struct Start {
  bool started = false;     // the process ran and took over the termination signal
  bool stillRunning = false;  // it still ran `linger` ms after that
  bool endedNormally = false;  // after the termination signal it ended by itself, not by a crash
  int exitCode = -1;
};
// Starts `program` in `workingFolder`, waits until it handles the termination signal, lets it
// run for `linger` ms, then asks it to end (SIGTERM, the way a session ends it) until it does.
// The program answers the signal from an event loop only, so the answer ends the program with
// its main window up, or ends a start-up message.
Start StartAndEnd(const QString& program, const QString& workingFolder, const QProcessEnvironment& environment,
                  int linger = 0);

}  // namespace installed
