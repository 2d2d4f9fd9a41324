#pragma once

#include <QString>

#include <vector>

// The entries of a folder as the folder tree and the folder list see them: hidden ones
// included, "." and ".." left out, symbolic links taken as what they point at.

struct FolderEntry {
  QString name;
  QString path;  // the folder's path + "/" + name
  bool folder = false;
  bool regularFile = false;  // no FIFO, socket or device: reading it neither blocks nor never ends
  bool reachable = true;     // false for a link that leads nowhere (dangling, looping or barred)
};

// The entries in directory order; empty when the folder cannot be read. Every name is there,
// also one that is no valid UTF-8: names are kept losslessly (platform/base/NativeName.h).
std::vector<FolderEntry> ListFolderEntries(const QString& folder);

// Whether the folder holds at least one folder; false when it cannot be read. Stops at the
// first one found.
bool HasSubfolder(const QString& folder);

// Whether the path names a folder (following symbolic links).
bool IsFolder(const QString& path);

// `parent` + "/" + `name`, without doubling the separator of the root.
QString ChildPath(const QString& parent, const QString& name);

// Whether the folder is a trash folder of the desktop: $XDG_DATA_HOME/Trash, or ".Trash" or
// ".Trash-<uid>" directly in a volume root (one of `volumeRoots`).
bool IsTrashFolder(const QString& path, const std::vector<QString>& volumeRoots);
