/*
 * Builds a candidate name, tests it on disk and counts upward until one is free.
 */
#include "imaging/UniquePath.h"

#include "platform/base/NativeName.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// Any entry counts, a dangling link included: nothing may be written through one.
bool EntryExists(const QString& path) {
  struct stat entry {};
  return ::lstat(NativeName(path).constData(), &entry) == 0;
}

}  // namespace

QString MakeUniquePath(const QString& path, const QString& extension) {
  // Without a slash this is -1, which makes the folder empty and the file name the whole path.
  const qsizetype slash = path.lastIndexOf('/');
  const QString folder = path.left(slash + 1);
  const QString fileName = path.mid(slash + 1);
  // Searched in the file name only, so a dot in a folder's name is not taken for an extension.
  const qsizetype dot = fileName.lastIndexOf('.');
  const QString base = dot >= 0 ? fileName.left(dot) : fileName;
  const QString ownExtension = dot >= 0 ? fileName.mid(dot) : QString();
  const QString suffix = extension.isEmpty() ? ownExtension : "." + extension;
  for (int n = 1;; ++n) {
    const QString candidate = folder + base + (n > 1 ? QString("(%1)").arg(n) : QString()) + suffix;
    if (!EntryExists(candidate)) return candidate;
  }
}
