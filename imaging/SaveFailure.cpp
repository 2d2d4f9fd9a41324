/*
 * Finds out why a picture failed to load by testing that its path exists, then that it may be
 * read, before blaming its content.
 */
#include "imaging/SaveFailure.h"

#include "platform/base/FileRenaming.h"
#include "platform/base/NativeName.h"

#include <unistd.h>

QString UnreadableReason(const QString& path) {
  const QByteArray name = NativeName(path);
  if (::access(name.constData(), F_OK) != 0) return file_renaming::Reason(ENOENT);
  if (::access(name.constData(), R_OK) != 0) return file_renaming::Reason(EACCES);
  return QStringLiteral("not a picture the program can read");
}
