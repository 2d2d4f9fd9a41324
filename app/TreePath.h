#pragma once

#include <QString>

// Paths in the folder tree. A folder below the documents or desktop folder is named by its
// file-system path; any other folder by the name of the tree item it hangs from, then the
// components below it, joined by "/": "Computer/srv/photos", or
// "Network/EntireNetwork/Microsoft Windows Network/nas/photos" for a folder on a network share.
inline const QString kComputerTreeItem = QStringLiteral("Computer");
inline const QString kNetworkTreeItem = QStringLiteral("Network");
inline const QString kEntireNetworkPrefix = QStringLiteral("EntireNetwork/Microsoft Windows Network/");

// `path` without its leading separators.
QString WithoutLeadingSeparators(const QString& path);
// `root` + "/" + `path` without the path's leading separators.
QString JoinTreePath(const QString& root, const QString& path);
