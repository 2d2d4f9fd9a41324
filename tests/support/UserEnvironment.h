#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace testenv {

// The environment the real program runs in for a user of its own: home and XDG folders below
// `home`, the private runtime folder `runtime`, the scheduler at `cupsServer` and English
// texts. The window system is the caller's to name.
inline QProcessEnvironment UserEnvironment(const QString& home, const QString& runtime, const QString& cupsServer) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", home);
  environment.insert("XDG_DATA_HOME", home + "/.local/share");
  environment.insert("XDG_CONFIG_HOME", home + "/.config");
  environment.insert("XDG_CACHE_HOME", home + "/.cache");
  environment.insert("XDG_RUNTIME_DIR", runtime);
  environment.insert("PICTAVO_REGISTRY_DIR", home + "/registry");
  environment.insert("CUPS_SERVER", cupsServer);
  environment.insert("LANG", "en_US.UTF-8");
  environment.remove("LC_ALL");
  environment.remove("LC_MESSAGES");
  return environment;
}

}  // namespace testenv
