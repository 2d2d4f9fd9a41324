/*
 * Finds the documents, desktop and data folders from the environment and the XDG user-dirs file.
 * SpecialFolderPath goes through UserDirOrDefault, which prefers the configured folder to the
 * default name under the home folder. Nothing is cached, so each call sees the current environment
 * and file. An empty string stands for "no folder" at every step.
 */
#include "platform/shell/UserFolders.h"

#include "platform/shell/FileSystem.h"

#include <QFileInfo>

namespace {

QString Home() { return qEnvironmentVariable("HOME"); }

QString UserDirsFile() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() && !Home().isEmpty()) config = Home() + "/.config";
  return config.isEmpty() ? QString() : config + "/user-dirs.dirs";
}

// The size test keeps "/" itself from being cut down to an empty string.
QString WithoutTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path;
}

// XDG_<NAME>_DIR="$HOME/Something" or an absolute path. "$HOME/" is the home folder itself:
// what the user-dirs tool writes once the folder is gone.
QString UserDir(const QString& name) {
  const std::optional<QByteArray> content = ReadSmallFile(UserDirsFile(), kConfigFileLimit);
  if (!content) return {};
  const QString prefix = "XDG_" + name + "_DIR=";
  for (const QString& raw : QString::fromUtf8(*content).split('\n')) {
    const QString line = raw.trimmed();
    if (!line.startsWith(prefix)) continue;
    QString value = line.mid(prefix.size());
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    if (value.startsWith("$HOME")) {
      if (Home().isEmpty()) continue;
      // With HOME=/home/user, "$HOME/Papers" loses its first 5 characters and becomes
      // "/home/user/Papers"; "$HOME/" becomes "/home/user/", whose last slash is cut below.
      value = Home() + value.mid(5);
    }
    // The first line with an absolute path wins. A relative value is passed over, and the search
    // goes on to later lines.
    if (value.startsWith('/')) return WithoutTrailingSlashes(value);
  }
  return {};
}

QString UserDirOrDefault(const QString& name, const QString& fallback) {
  const QString configured = UserDir(name);
  if (!configured.isEmpty()) return configured;
  return Home().isEmpty() ? QString() : Home() + '/' + fallback;
}

// Starting in a folder that is not there helps nobody: the home folder stands in for it.
QString ExistingOrHome(const QString& folder) {
  // An empty path is handed back as it is, so "no folder" does not turn into the home folder here.
  return folder.isEmpty() || QFileInfo(folder).isDir() ? folder : WithoutTrailingSlashes(Home());
}

}  // namespace

QString SpecialFolderPath(int csidl) {
  switch (csidl) {
    case CSIDL_PERSONAL:
      return ExistingOrHome(UserDirOrDefault("DOCUMENTS", "Documents"));
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return UserDirOrDefault("DESKTOP", "Desktop");
    default:
      return {};
  }
}

QString UserDataFolder() {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored in favour of the default under the home folder.
  if (data.startsWith('/')) return data;
  return Home().isEmpty() ? QString() : Home() + "/.local/share";
}
