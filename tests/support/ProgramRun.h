#pragma once

// Running a real program the way a desktop or a script starts it: an argument vector, its own
// environment and working folder, and the exit status it ends with.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testenv {

struct ProgramRun {
  bool started = false;        // the process ran
  bool stillRunning = false;   // it still ran `linger` ms after it took over the termination signal
  bool endedNormally = false;  // it ended by itself, at once or after the signal, not by a crash
  int exitCode = -1;
};

// Starts `program` with `arguments` in `workingFolder`, waits until it handles the termination
// signal (or ends), lets it run for `linger` ms, then asks it to end (SIGTERM, the way a session
// ends it) until it does. The program answers the signal from an event loop only, so the answer ends the
// program with its main window up, or ends a start-up message.
ProgramRun StartAndEnd(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       const QProcessEnvironment& environment, int linger = 0);

}  // namespace testenv
