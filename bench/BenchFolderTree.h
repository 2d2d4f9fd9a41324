#pragma once

// The folder tree as the benchmarks reach a folder in it: below the Documents entry of the
// tree's first root, where a bench's private home keeps its pictures.

#include "mainwnd/Explorer.h"

#include <QFileInfo>
#include <QTest>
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

// Clicks the folder's name in the tree as a user does; false when the tree does not show it.
inline bool ClickFolderInTree(CExplorer* tree, const QString& folder) {
  QTreeWidgetItem* item = TreeItemFor(tree, folder);
  if (!item) return false;
  tree->scrollToItem(item);
  const QRect rect = tree->visualItemRect(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 4, rect.center().y()));
  return tree->currentItem() == item;
}
