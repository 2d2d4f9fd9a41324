#pragma once

#include <QString>

// A folder only this user may enter: the folder itself (never what a symbolic link at its place
// points to), owned by this user, mode 0700. Anything else could be someone else's, planted in
// advance to read what we put there or to answer in our place.
enum class FolderPrivacy {
  Private,
  Unusable,      // missing, or could not be made or examined
  NotAFolder,    // a file or a symbolic link (dangling or not) stands there
  OtherOwner,    // owned by another user
  WrongMode,     // not 0700: open to its group or others, or closed to its owner
};

FolderPrivacy CheckPrivateFolder(const QString& path);

// Makes the folder with mode 0700 when it is missing (its parent must exist), then checks it:
// a folder that was there already counts only when it is private.
FolderPrivacy MakePrivateFolder(const QString& path);
