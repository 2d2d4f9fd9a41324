#pragma once

// Installing the build into a prefix, and the user's environment the installed program runs in
// (started through testenv::StartAndEnd, tests/support/ProgramRun.h).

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

}  // namespace installed
