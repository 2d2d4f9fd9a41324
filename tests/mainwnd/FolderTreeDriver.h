#pragma once

// Choosing folders in the main window's folder tree as a user does.

#include "mainwnd/Explorer.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace treedriver {

inline QTreeWidgetItem* ChildWithPath(QTreeWidgetItem* item, const QString& path) {
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->toolTip(0) == path) return item->child(i);
  return nullptr;
}

// A fresh folder below Documents, where the tree can reach it, named after the running test
// and `suffix`.
inline QString DocumentsFolder(const QString& suffix = {}) {
  const QString documents = qEnvironmentVariable("HOME") + "/Documents";
  const QString folder =
      documents + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
  QDir(folder).removeRecursively();
  EXPECT_TRUE(QDir().mkpath(folder));
  return folder;
}

// Opens Documents in the tree and clicks the folder, which becomes the tree's current item.
inline void ClickFolderInTree(CExplorer* tree, const QString& folder) {
  QTreeWidgetItem* documents = ChildWithPath(tree->topLevelItem(0), QFileInfo(folder).path());
  ASSERT_NE(documents, nullptr);
  documents->setExpanded(true);
  QTreeWidgetItem* item = ChildWithPath(documents, folder);
  ASSERT_NE(item, nullptr);
  tree->scrollToItem(item);
  // Clicked on the name's start: the column is as wide as the widest name, wider than the tree.
  ASSERT_FALSE(tree->visualItemRect(item).isEmpty()) << "the folder is shown in the tree";
  const QRect rect = tree->visualItemRect(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 4, rect.center().y()));
  ASSERT_EQ(tree->currentItem(), item);
}

}  // namespace treedriver
