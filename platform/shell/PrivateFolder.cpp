/*
 * Checks that a folder is this user's alone. One just made goes through the same check, since the
 * umask may have taken bits from 0700 and EEXIST does not tell what stands there.
 */
#include "platform/shell/PrivateFolder.h"

#include "platform/base/NativeName.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

FolderPrivacy CheckPrivateFolder(const QString& path) {
  struct stat info {};
  if (::lstat(NativeName(path).constData(), &info) != 0) return FolderPrivacy::Unusable;
  if (!S_ISDIR(info.st_mode)) return FolderPrivacy::NotAFolder;
  if (info.st_uid != ::geteuid()) return FolderPrivacy::OtherOwner;
  // The setgid bit lies outside the mask, so a folder that inherited it still passes: 02700 & 0777
  // is 0700.
  if ((info.st_mode & 0777) != 0700) return FolderPrivacy::WrongMode;
  return FolderPrivacy::Private;
}

FolderPrivacy MakePrivateFolder(const QString& path) {
  if (::mkdir(NativeName(path).constData(), 0700) != 0 && errno != EEXIST) return FolderPrivacy::Unusable;
  return CheckPrivateFolder(path);
}
