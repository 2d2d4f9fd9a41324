/*
 * Joins tree paths as text: "Computer" and "//srv/photos" give "Computer/srv/photos".
 */
#include "app/TreePath.h"

QString WithoutLeadingSeparators(const QString& path) {
  qsizetype start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  return path.mid(start);
}

QString JoinTreePath(const QString& root, const QString& path) { return root + '/' + WithoutLeadingSeparators(path); }
