#pragma once

#include "platform/shell/Volumes.h"

#include <QString>

#include <functional>
#include <optional>

// The network container above a network resource ("//server/share" above "//server/share/dir",
// "//server" above that), or nothing at the top.
using NetworkParentQuery = std::function<std::optional<QString>(const QString& resource)>;

// The parent of a resource in the "//server/share/..." form.
std::optional<QString> NetworkResourceParent(const QString& resource);

// The network name of a folder on a CIFS or NFS mount ("//server/share/rest"); the folder
// text itself for any other folder.
QString NetworkResourceName(const QString& folder, const std::vector<MountEntry>& mounts = ReadMountTable());

// The chain of network containers above a remote folder: starting from the folder's network
// name, each parent name the text does not already hold is put in front of it.
void GetNetworkTreePath(const QString& folder, QString& out, const NetworkParentQuery& parentOf = NetworkResourceParent,
                        const std::vector<MountEntry>& mounts = ReadMountTable());
