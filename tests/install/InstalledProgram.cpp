#include "tests/install/InstalledProgram.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace installed {

namespace {

constexpr int kToolTimeoutMs = 180000;

}  // namespace

ToolResult RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  ToolResult result;
  // A tool that cannot start, overruns its time or crashes leaves `finished` false, so callers
  // test it before they look at the exit code.
  result.finished = process.waitForFinished(kToolTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.output = QString::fromLocal8Bit(process.readAll());
  if (!result.finished) process.kill();
  return result;
}

bool Install(const QString& prefix, QStringList* files) {
  const QString build = testenv::BuildDir();
  const ToolResult install = RunTool(QStringLiteral("cmake"), {"--install", build, "--prefix", prefix});
  if (!install.finished || install.exitCode != 0) {
    std::fprintf(stderr, "cmake --install failed:\n%s\n", qPrintable(install.output));
    return false;
  }
  // cmake writes this manifest anew in the build folder at each installation, so it is read right
  // away, while it still describes `prefix`.
  QFile manifest(build + "/install_manifest.txt");
  if (!manifest.open(QIODevice::ReadOnly)) return false;
  // Cleared only here, so a failed installation leaves the caller's list as it was.
  files->clear();
  for (const QByteArray& line : manifest.readAll().split('\n'))
    if (!line.isEmpty()) files->append(QString::fromUtf8(line));
  return true;
}

QProcessEnvironment UserEnvironment(const QString& home, const QString& locale) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString runtime = home + "/runtime";
  QDir().mkpath(runtime);
  // The XDG base directory rules want a runtime folder that only its owner can use, mode 0700.
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.insert("HOME", home);
  environment.insert("XDG_DATA_HOME", home + "/.local/share");
  environment.insert("XDG_CONFIG_HOME", home + "/.config");
  environment.insert("XDG_CACHE_HOME", home + "/.cache");
  environment.insert("XDG_RUNTIME_DIR", runtime);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("CUPS_SERVER", QStringLiteral(PICTAVO_VIRTUAL_PRINTER_DIR "/cups.sock"));
  environment.insert("LANG", locale);
  // Both variables take precedence over LANG, so a value inherited from the tester's session would
  // hide `locale`.
  environment.remove("LC_ALL");
  environment.remove("LC_MESSAGES");
  return environment;
}

QString SettingsFile(const QString& home) { return home + "/.local/share/Temp/Vardeno/iniFile/Vardeno.ini"; }

}  // namespace installed
