#pragma once

#include <QString>

// The destination folder of a conversion, as the user typed it.

// "~" and "~/…" start at the home folder, and so does a relative path; an absolute path stays as
// typed. "" for an empty text.
QString ResolveTargetFolder(const QString& text);

enum class TargetFolderState {
  Ready,
  NotCreated,   // it did not exist and could not be made (or the path is empty)
  NotWritable,  // it exists, but no file can be created in it (a read-only mount, no permission)
};
struct TargetFolderCheck {
  TargetFolderState state = TargetFolderState::Ready;
  QString reason;  // for NotWritable: the system's reason
};

// Creates the folder with its missing parents when it does not exist; whether files can then be
// written into it. Nothing is created for an empty path.
TargetFolderCheck PrepareTargetFolder(const QString& folder);
