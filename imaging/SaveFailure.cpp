/*
 * Finds the reason by testing existence before permission, since a missing file also counts as not
 * readable.
 */
#include "imaging/SaveFailure.h"

#include "platform/base/FileRenaming.h"

#include <QFileInfo>

QString UnreadableReason(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return file_renaming::Reason(ENOENT);
  if (!file.isReadable()) return file_renaming::Reason(EACCES);
  return QStringLiteral("not a picture the program can read");
}
