#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace {
void UsePrivateHome() {
  const QString root = testenv::Root();
  const QString home = root + "/home";
  QDir().mkpath(home + "/Documents");
  QDir().mkpath(home + "/Desktop");
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
  qputenv("PICTAVO_REGISTRY_DIR", (root + "/registry").toLocal8Bit());
  // A test that names no scheduler of its own reaches none: never the system's, whose real
  // printers would answer or take jobs.
  testenv::WriteTextFile(home + "/.cups/client.conf", "ServerName " + QFile::encodeName(root) + "/no-scheduler.sock\n");
}
}  // namespace

int main(int argc, char** argv) {
  // A platform chosen by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UsePrivateHome();
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
