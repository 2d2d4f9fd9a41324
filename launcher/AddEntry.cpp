#include "launcher/AddEntry.h"

#include "app/ErrorReport.h"
#include "launcher/LauncherEntries.h"
#include "launcher/ProgramIcon.h"
#include "launcher/QuorvinInstallation.h"
#include "platform/shell/DesktopEntry.h"

#include <QFileInfo>

namespace {

constexpr uint16_t kQuorvinRefusedError = 15;
constexpr uint16_t kUnstorablePathError = 24;
constexpr uint16_t kNeedsTerminalError = 26;
constexpr uint16_t kOneFilePerStartError = 27;
// The settings file keeps values of up to 259 characters on one line, without outer blanks.
constexpr int kMaxStoredPath = 259;

// The file name up to its first "."; the whole name when that leaves nothing (".tool"), since
// an empty name would end the list when the settings are read back.
QString NameOfFile(const QString& path) {
  const QString fileName = QFileInfo(path).fileName();
  const QString name = fileName.section(QLatin1Char('.'), 0, 0);
  return name.isEmpty() ? fileName : name;
}

bool IsStorable(const QString& path) {
  return path.size() <= kMaxStoredPath && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r')) &&
         path.trimmed() == path;
}

// A name is one line in the settings file.
QString SingleLine(QString name) {
  name.replace(QLatin1String("\r\n"), QLatin1String(" "));
  name.replace(QLatin1Char('\r'), QLatin1Char(' '));
  name.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return name.left(kMaxStoredPath);
}

struct Candidate {
  QString program;
  QString name;
  QString entryIcon;
};

Candidate CandidateOf(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  switch (ClassifyLaunchable(absolute)) {
    case LaunchableKind::Program: return {absolute, NameOfFile(absolute), {}};
    case LaunchableKind::Shortcut: {
      const QString program = ReadShortcutTarget(absolute);
      if (program.isEmpty()) return {};
      if (QFileInfo(absolute).isSymLink()) return {program, NameOfFile(absolute), {}};
      QString name = DesktopEntryName(absolute);
      return {program, name.isEmpty() ? NameOfFile(absolute) : name, DesktopEntryIcon(absolute)};
    }
    case LaunchableKind::None: break;
  }
  return {};
}

}  // namespace

AddOutcome AddEntryFromFile(LauncherEntries& entries, const QString& path) {
  if (entries.Count() >= LauncherEntries::kMaxEntries) return AddOutcome::Full;
  const Candidate candidate = CandidateOf(path);
  if (candidate.program.isEmpty()) return AddOutcome::NotAProgram;
  if (IsQuorvinOrLoader(candidate.program)) {
    ReportError(ErrorCode(kQuorvinRefusedError));
    return AddOutcome::QuorvinRefused;
  }
  if (entries.Contains(candidate.program)) return AddOutcome::Duplicate;
  // A button starts its program without a terminal and gives it every selected picture at once.
  switch (DesktopEntryStartMode(path)) {
    case EntryStartMode::InTerminal:
      ReportError(ErrorCode(kNeedsTerminalError), candidate.name);
      return AddOutcome::StartedOtherwise;
    case EntryStartMode::OneFilePerStart:
      ReportError(ErrorCode(kOneFilePerStartError), candidate.name);
      return AddOutcome::StartedOtherwise;
    case EntryStartMode::Plain: break;
  }
  if (!IsStorable(candidate.program)) {
    ReportError(ErrorCode(kUnstorablePathError), candidate.program);
    return AddOutcome::Unstorable;
  }
  entries.Append(SingleLine(candidate.name), candidate.program, ProgramIcon(candidate.program, candidate.entryIcon));
  return AddOutcome::Added;
}
