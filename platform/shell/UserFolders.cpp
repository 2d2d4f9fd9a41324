#include "platform/shell/UserFolders.h"

#include <QFile>

namespace {

QString Home() { return qEnvironmentVariable("HOME"); }

QString UserDirsFile() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() && !Home().isEmpty()) config = Home() + "/.config";
  return config.isEmpty() ? QString() : config + "/user-dirs.dirs";
}

// XDG_<NAME>_DIR="$HOME/Something" or an absolute path.
QString UserDir(const QString& name) {
  QFile file(UserDirsFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString prefix = "XDG_" + name + "_DIR=";
  for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
    const QString line = raw.trimmed();
    if (!line.startsWith(prefix)) continue;
    QString value = line.mid(prefix.size());
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    if (value.startsWith("$HOME")) value = Home() + value.mid(5);
    if (value.startsWith('/') && value != Home() && value != Home() + '/') return value;
  }
  return {};
}

QString UserDirOrDefault(const QString& name, const QString& fallback) {
  const QString configured = UserDir(name);
  if (!configured.isEmpty()) return configured;
  return Home().isEmpty() ? QString() : Home() + '/' + fallback;
}

}  // namespace

QString SpecialFolderPath(int csidl) {
  switch (csidl) {
    case CSIDL_PERSONAL:
      return UserDirOrDefault("DOCUMENTS", "Documents");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return UserDirOrDefault("DESKTOP", "Desktop");
    default:
      return {};
  }
}

QString UserDataFolder() {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.startsWith('/')) return data;
  return Home().isEmpty() ? QString() : Home() + "/.local/share";
}
