/*
 * Answers registry reads from text files. The root and subkey are walked as a folder path, one
 * part at a time and without regard to case, to a .reg file, which is then scanned for the value.
 * One per-user key bypasses the files and is answered from the user data folder. File contents are
 * not kept between calls, and a failure at any step gives nothing, without a reason.
 */
#include "platform/registry/Registry.h"

#include "platform/shell/FileSystem.h"
#include "platform/shell/UserFolders.h"

#include <QDir>
#include <QFile>

namespace {

QString RootName(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}

// The entry of `folder` named `name` without regard to case, exact spelling first.
std::optional<QString> FindEntry(const QString& folder, const QString& name) {
  if (QFile::exists(folder + '/' + name)) return folder + '/' + name;
  for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + '/' + entry;
  }
  return std::nullopt;
}

// For LocalMachine and `A\B` this is <root>/HKEY_LOCAL_MACHINE/A/B.reg. Doubled or trailing
// backslashes add no parts.
std::optional<QString> KeyFile(RegistryRoot root, const QString& subkey) {
  QStringList parts = subkey.split('\\', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  parts.last() += ".reg";
  std::optional<QString> path = FindEntry(RegistryRootFolder(), RootName(root));
  for (const QString& part : parts) {
    // A part ".." would step back to the parent folder instead of naming a key, so dot parts end
    // the lookup, as does a level that was not found.
    if (!path || part == "." || part == "..") return std::nullopt;
    path = FindEntry(*path, part);
  }
  return path;
}

std::optional<QString> ReadValue(const QString& keyFile, const QString& valueName) {
  const std::optional<QByteArray> content = ReadSmallFile(keyFile, kConfigFileLimit);
  if (!content) return std::nullopt;
  for (QString line : QString::fromUtf8(*content).split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype equals = line.indexOf('=');
    // The first match wins. The name is trimmed but the value keeps its blanks: `Path = x` gives "
    // x".
    if (equals > 0 && line.left(equals).trimmed().compare(valueName, Qt::CaseInsensitive) == 0)
      return line.mid(equals + 1);
  }
  return std::nullopt;
}

std::optional<QString> ShellFolderValue(const QString& valueName) {
  if (valueName.compare("Local AppData", Qt::CaseInsensitive) != 0 &&
      valueName.compare("Local Settings", Qt::CaseInsensitive) != 0)
    return std::nullopt;
  const QString data = UserDataFolder();
  // An empty folder counts as a missing value.
  return data.isEmpty() ? std::nullopt : std::optional<QString>(data);
}

}  // namespace

QString RegistryRootFolder() {
  const QString configured = qEnvironmentVariable("PICTAVO_REGISTRY_DIR");
  return configured.isEmpty() ? QStringLiteral("/etc/xdg/pictavo/registry") : configured;
}

std::optional<QString> RegistryReadString(RegistryRoot root, const QString& subkey, const QString& valueName) {
  if (root == RegistryRoot::CurrentUser && subkey.compare(kShellFoldersKey, Qt::CaseInsensitive) == 0)
    return ShellFolderValue(valueName);
  const std::optional<QString> keyFile = KeyFile(root, subkey);
  return keyFile ? ReadValue(*keyFile, valueName) : std::nullopt;
}
