#pragma once

// The folder tree as the benchmarks reach a folder in it: below the Documents entry of the
// tree's first root, where a bench's private home keeps its pictures.

#include "mainwnd/Explorer.h"

#include <QFileInfo>
#include <QTreeWidget>

inline QTreeWidgetItem* ChildWithPath(QTreeWidgetItem* item, const QString& path) {
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->toolTip(0) == path) return item->child(i);
  return nullptr;
}

// The folder's tree item, directly below Documents; null when the tree does not show it.
inline QTreeWidgetItem* TreeItemFor(CExplorer* tree, const QString& folder) {
  QTreeWidgetItem* documents = ChildWithPath(tree->topLevelItem(0), QFileInfo(folder).path());
  if (!documents) return nullptr;
  documents->setExpanded(true);
  return ChildWithPath(documents, folder);
}
