/*
 * Builds the network name of a folder on a remote mount and puts missing containers in front of
 * it. NetworkResourceName finds the mount, rewrites its source to the "//server/share" form and
 * appends the rest of the folder. GetNetworkTreePath then climbs from that name, one parent query
 * at a time.
 */
#include "app/NetworkTreePath.h"

#include <QDir>

namespace {

bool IsNetworkFileSystem(const QString& fsType) { return DriveTypeOfFsType(fsType) == DRIVE_REMOTE; }

// "//server/share" as it is, "server:/export/dir" as "//server/export/dir".
QString MountSourceAsResource(const QString& source) {
  if (source.startsWith("//")) return "//" + QDir::cleanPath(source.mid(2));
  const qsizetype colon = source.indexOf(":/");
  if (colon > 0) return "//" + source.left(colon) + QDir::cleanPath(source.mid(colon + 1));
  return source;
}

}  // namespace

std::optional<QString> NetworkResourceParent(const QString& resource) {
  if (!resource.startsWith("//")) return std::nullopt;
  const QString body = resource.mid(2);
  const qsizetype slash = body.lastIndexOf('/');
  if (slash <= 0) return std::nullopt;  // a bare server has no container we can name
  return "//" + body.left(slash);
}

QString NetworkResourceName(const QString& folder, const std::vector<MountEntry>& mounts) {
  const std::optional<MountEntry> mount = MountHolding(folder, mounts);
  if (!mount || !IsNetworkFileSystem(mount->fsType)) return folder;
  // Both sides are cleaned so that the lengths agree: with //nas/photos mounted on /mnt/p, the
  // folder /mnt/p/2020 leaves "/2020" and becomes "//nas/photos/2020".
  const QString below = QDir::cleanPath(folder).mid(QDir::cleanPath(mount->mountPoint).size());
  QString resource = MountSourceAsResource(mount->source);
  if (resource.endsWith('/')) resource.chop(1);
  return resource + below;
}

void GetNetworkTreePath(const QString& folder, QString& out, const NetworkParentQuery& parentOf,
                        const std::vector<MountEntry>& mounts) {
  out = NetworkResourceName(folder, mounts);
  for (std::optional<QString> parent = parentOf(out); parent && !parent->isEmpty(); parent = parentOf(*parent)) {
    // NetworkResourceParent returns prefixes of the name, so with it nothing is added; another
    // query may name containers the text lacks.
    if (!out.contains(*parent, Qt::CaseInsensitive)) out = *parent + out;
  }
}
