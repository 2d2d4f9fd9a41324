/*
 * Finds a free JPEG name by testing candidates against the files present.
 */
#include "catalogue/WorkCopyName.h"

#include "app/FileUtils.h"
#include "app/PathParts.h"

QString MakeWorkCopyName(const QString& path, const QString& workDir) {
  const QString fileName = GetFileNamePart(path);
  // Only the last extension goes: "a.b.png" becomes "a.b.jpg".
  const qsizetype dot = fileName.lastIndexOf('.');
  const QString base = AddTrailingBackslash(workDir) + (dot < 0 ? fileName : fileName.left(dot));
  QString candidate = base + QStringLiteral(".jpg");
  for (int number = 1; FileExists(candidate); ++number) {
    candidate = base + QStringLiteral("(%1).jpg").arg(number);
  }
  return candidate;
}
