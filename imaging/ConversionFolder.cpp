/*
 * Turns a typed folder into an absolute path, then makes sure it exists before testing whether
 * files can be created in it.
 */
#include "imaging/ConversionFolder.h"

#include "app/FileUtils.h"
#include "platform/base/FileRenaming.h"
#include "platform/shell/FileSystem.h"

#include <QDir>

QString ResolveTargetFolder(const QString& text) {
  if (text.isEmpty()) return {};
  if (text == "~") return QDir::homePath();
  // Dropping only the "~" keeps the slash: "~/Out" becomes the home path followed by "/Out".
  if (text.startsWith("~/")) return QDir::homePath() + text.mid(1);
  if (text.startsWith('/')) return text;
  return QDir::homePath() + "/" + text;
}

TargetFolderCheck PrepareTargetFolder(const QString& folder) {
  if (folder.isEmpty() || (!IsFolderPath(folder) && !CreateFolderPath(folder))) return {TargetFolderState::NotCreated, {}};
  if (const int error = FileCreationError(folder)) return {TargetFolderState::NotWritable, file_renaming::Reason(error)};
  return {};
}
