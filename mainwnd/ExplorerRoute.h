#pragma once

#include "platform/shell/Volumes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The folders directly below the tree's Desktop root, and how the settings' tree path leads to
// a folder through one of them. Tree paths are those of app/TreePath.h: a folder below the
// documents or desktop folder by its own path, a folder on a network share as
// "Network/EntireNetwork/Microsoft Windows Network/<server>/<share>/...", any other folder as
// "Computer/<path>". Paths compare exactly: folder names differ in case here.

enum class TopFolderKind { Home, Documents, Desktop, FileSystemRoot, Volume };

struct TopFolder {
  TopFolderKind kind = TopFolderKind::FileSystemRoot;
  QString path;
  bool remote = false;  // a volume on a network share
};

// A folder reached from the top folder `topIndex` by the folder names in `steps`.
struct TreeRoute {
  int topIndex = -1;
  QStringList steps;
};

// The path without separators at its end ("/" stays).
QString WithoutTrailingSlashes(QString path);

// Whether `path` is `folder` or lies below it.
bool IsSameOrBelow(const QString& path, const QString& folder);

// The tree path of `folder` reached through `top`.
QString EncodeTreePath(const TopFolder& top, const QString& folder, const std::vector<MountEntry>& mounts);

// The route a tree path names among `tops`, or nothing when it names no folder reachable there.
std::optional<TreeRoute> DecodeTreePath(const QString& treePath, const std::vector<TopFolder>& tops,
                                        const std::vector<MountEntry>& mounts);
