/*
 * Walks folders with readdir and classifies what it finds. ListFolderEntries and HasSubfolder
 * share one walk, VisitEntries, and differ in the callback, whose answer decides whether the walk
 * goes on. An entry's kind comes from the directory itself where the file system supplies it, so
 * stat is called just for links and entries of unknown type. The path tests at the end work
 * without that walk.
 */
#include "platform/shell/FolderEntries.h"

#include "platform/base/NativeName.h"
#include "platform/shell/UserFolders.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// unique_ptr does not call its deleter for null, so a failed opendir never reaches closedir.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Each character is read only after the one before it proved to be a dot, so the test never runs
// past the terminator. A name such as "..." or ".x" is kept.
bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// The entry's kind, through symbolic links (a dangling or looping link is neither).
void ReadKind(const dirent& entry, FolderEntry& item) {
  if (entry.d_type == DT_DIR || entry.d_type == DT_REG) {
    item.folder = entry.d_type == DT_DIR;
    item.regularFile = entry.d_type == DT_REG;
    return;
  }
  // What remains is a FIFO, socket or device: it keeps both kind flags false and still counts as
  // reachable.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return;
  struct stat info {};
  // Fails for a dangling or looping link and for a target behind a folder that may not be
  // searched, but also for an entry of unknown type that has vanished since it was read.
  if (::stat(NativeName(item.path).constData(), &info) != 0) {
    item.reachable = false;
    return;
  }
  item.folder = S_ISDIR(info.st_mode);
  item.regularFile = S_ISREG(info.st_mode);
}

// Calls `visit` for every entry until it answers false.
void VisitEntries(const QString& folder, const std::function<bool(const FolderEntry&)>& visit) {
  const QByteArray nativeFolder = NativeName(folder);
  DirHandle dir(::opendir(nativeFolder.constData()));
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (IsDotOrDotDot(entry->d_name)) continue;
    const QString name = NameFromNative(entry->d_name);
    FolderEntry item{name, ChildPath(folder, name)};
    ReadKind(*entry, item);
    if (!visit(item)) return;
  }
}

}  // namespace

std::vector<FolderEntry> ListFolderEntries(const QString& folder) {
  std::vector<FolderEntry> entries;
  VisitEntries(folder, [&](const FolderEntry& entry) {
    entries.push_back(entry);
    return true;
  });
  return entries;
}

bool HasSubfolder(const QString& folder) {
  bool found = false;
  VisitEntries(folder, [&](const FolderEntry& entry) {
    // Overwritten for each entry, yet a true value cannot be lost, because the walk stops at once
    // when it is set.
    found = entry.folder;
    return !found;
  });
  return found;
}

bool IsFolder(const QString& path) {
  struct stat info {};
  return !path.isEmpty() && ::stat(NativeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString ChildPath(const QString& parent, const QString& name) {
  return parent.endsWith('/') ? parent + name : parent + '/' + name;
}

// Paths are compared as text, so `path` must come without a trailing slash, and the volume roots
// must be written the same way. With user id 1000, "/media/usb/.Trash-1000" splits into the parent
// "/media/usb" and a matching name.
bool IsTrashFolder(const QString& path, const std::vector<QString>& volumeRoots) {
  const QString data = UserDataFolder();
  if (!data.isEmpty() && path == ChildPath(data, QStringLiteral("Trash"))) return true;
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return false;
  const QString name = path.mid(slash + 1);
  // For "/.Trash" the slash is at 0 and left(0) would be empty, so the root is named outright.
  const QString parent = slash == 0 ? QStringLiteral("/") : path.left(slash);
  const QString userTrash = QStringLiteral(".Trash-") + QString::number(::getuid());
  return (name == ".Trash" || name == userTrash) &&
         std::find(volumeRoots.begin(), volumeRoots.end(), parent) != volumeRoots.end();
}
