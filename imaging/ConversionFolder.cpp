/*
 * Turns typed folder text into a path, then makes that folder ready; resolve first, because the
 * second step takes its path as given.
 */
#include "imaging/ConversionFolder.h"

#include "app/FileUtils.h"
#include "platform/shell/FileSystem.h"

#include <QDir>

QString ResolveTargetFolder(const QString& text) {
  if (text.isEmpty()) return {};
  if (text == "~") return QDir::homePath();
  // Dropping only the tilde keeps the slash that joins the parts.
  if (text.startsWith("~/")) return QDir::homePath() + text.mid(1);
  if (text.startsWith('/')) return text;
  return QDir::homePath() + "/" + text;
}

bool PrepareTargetFolder(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (!IsFolderPath(folder) && !CreateFolderPath(folder)) return false;
  return CanCreateFilesIn(folder);
}
