#include "app/PathParts.h"

#include "app/AppSettings.h"

namespace {

// The extension with its dot, as the file name has it ("" without one).
QString FindExtension(const QString& path) {
  // The folders are cut off first so that a dot in a folder name does not count: "/a.jpg/b" has no
  // extension.
  const QString name = path.mid(path.lastIndexOf('/') + 1);
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot);
}

// The type bit an extension needs; 0 for extensions that are no image type.
uint32_t TypeBitOf(const QString& extension) {
  const QString lower = extension.toLower();
  if (lower == ".jpeg" || lower == ".jpg" || lower == ".jpe") return kTypeJpeg;
  if (lower == ".kdr") return kTypeKdr;
  if (lower == ".kd2") return kTypeKd2;
  if (lower == ".tiff" || lower == ".tif") return kTypeTiff;
  return 0;
}

}  // namespace

BOOL IsImageFile(const QString& path) { return FileTypeBit(path) != 0; }

uint32_t FileTypeBit(const QString& path) { return TypeBitOf(FindExtension(path)); }

BOOL MatchesTypeMask(const QString& path, uint32_t mask) { return (mask & FileTypeBit(path)) != 0; }

// Without splitting the whole path: every item of a folder of thousands asks for its name.
QString GetFileNamePart(const QString& path) {
  qsizetype end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  if (end == 0) return QString();
  const qsizetype start = path.lastIndexOf('/', end - 1) + 1;
  return path.mid(start, end - start);
}

QString GetFolderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? QString() : path.left(slash);
}

QString GetExtensionPart(const QString& path) {
  const qsizetype dot = path.lastIndexOf('.');
  return dot < 0 ? path : path.mid(dot + 1);
}

QString AddTrailingBackslash(const QString& path) { return path.endsWith('/') ? path : path + '/'; }
