/*
 * Translates between a folder and the tree path kept in the settings. EncodeTreePath chooses the
 * form by the kind of top folder, and DecodeTreePath recognises it by its prefix, giving an index
 * into tops and the folder names below that entry. A route is worked out from text and the lists
 * passed in, so the caller must still find each folder while walking it.
 */
#include "mainwnd/ExplorerRoute.h"

#include "app/NetworkTreePath.h"
#include "app/TreePath.h"

namespace {

int FindTop(const std::vector<TopFolder>& tops, TopFolderKind kind) {
  for (size_t i = 0; i < tops.size(); ++i)
    if (tops[i].kind == kind) return int(i);
  // RouteBelow takes -1 as "no route", so callers pass the result on unchecked.
  return -1;
}

std::optional<TreeRoute> RouteBelow(const std::vector<TopFolder>& tops, int topIndex, const QString& folder) {
  if (topIndex < 0 || !IsSameOrBelow(folder, tops[topIndex].path)) return std::nullopt;
  // Skipping empty parts drops the leading slash: "/data/a/b" below "/data" leaves "/a/b" and
  // gives the steps "a" and "b". The folder itself gives no steps.
  const QString below = folder.mid(WithoutTrailingSlashes(tops[topIndex].path).size());
  return TreeRoute{topIndex, below.split('/', Qt::SkipEmptyParts)};
}

// A plain path: through the documents or desktop folder that holds it, else from "/". Without a
// Documents folder the home folder stands in for it.
std::optional<TreeRoute> DecodeFolderPath(const QString& folder, const std::vector<TopFolder>& tops) {
  const TopFolderKind documents =
      FindTop(tops, TopFolderKind::Documents) < 0 ? TopFolderKind::Home : TopFolderKind::Documents;
  // "/" comes last because it holds every absolute path and would hide the nearer folders.
  for (TopFolderKind kind : {documents, TopFolderKind::Desktop, TopFolderKind::FileSystemRoot}) {
    if (std::optional<TreeRoute> route = RouteBelow(tops, FindTop(tops, kind), folder)) return route;
  }
  return std::nullopt;
}

// "//server/share/rest": through the network volume whose share holds it.
std::optional<TreeRoute> DecodeNetworkResource(const QString& resource, const std::vector<TopFolder>& tops,
                                               const std::vector<MountEntry>& mounts) {
  for (size_t i = 0; i < tops.size(); ++i) {
    if (tops[i].kind != TopFolderKind::Volume || !tops[i].remote) continue;
    const QString share = NetworkResourceName(tops[i].path, mounts);
    if (!IsSameOrBelow(resource, share)) continue;
    return TreeRoute{int(i), resource.mid(share.size()).split('/', Qt::SkipEmptyParts)};
  }
  return std::nullopt;
}

}  // namespace

QString WithoutTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

bool IsSameOrBelow(const QString& path, const QString& folder) {
  const QString base = WithoutTrailingSlashes(folder);
  const QString clean = WithoutTrailingSlashes(path);
  if (base.isEmpty() || clean.isEmpty()) return false;
  // Handled apart because base + '/' would be "//", which ordinary paths do not start with.
  if (base == "/") return clean.startsWith('/');
  // The added slash keeps "/data/photos2" from counting as below "/data/photos".
  return clean == base || clean.startsWith(base + '/');
}

QString EncodeTreePath(const TopFolder& top, const QString& folder, const std::vector<MountEntry>& mounts) {
  // Home, "/" and local volumes share the computer form below, which decodes from "/" whichever of
  // them was used.
  if (top.kind == TopFolderKind::Documents || top.kind == TopFolderKind::Desktop) return folder;
  if (top.remote)
    return JoinTreePath(kNetworkTreeItem, kEntireNetworkPrefix + WithoutLeadingSeparators(NetworkResourceName(folder, mounts)));
  return JoinTreePath(kComputerTreeItem, folder);
}

std::optional<TreeRoute> DecodeTreePath(const QString& treePath, const std::vector<TopFolder>& tops,
                                        const std::vector<MountEntry>& mounts) {
  const QString networkPrefix = kNetworkTreeItem + '/' + kEntireNetworkPrefix;
  if (treePath.startsWith(networkPrefix))
    return DecodeNetworkResource("//" + treePath.mid(networkPrefix.size()), tops, mounts);
  const QString computerPrefix = kComputerTreeItem + '/';
  // The prefix took the path's leading slash with it, so it is put back: "Computer/srv/photos"
  // becomes "/srv/photos".
  if (treePath.startsWith(computerPrefix))
    return RouteBelow(tops, FindTop(tops, TopFolderKind::FileSystemRoot), '/' + treePath.mid(computerPrefix.size()));
  if (treePath.startsWith('/')) return DecodeFolderPath(treePath, tops);
  return std::nullopt;
}
