/*
 * Reads the poster application's installation values from the registry and derives from its
 * version how pictures reach it. It also recognises the application and its loader by file name
 * alone, wherever they lie.
 */
#include "launcher/QuorvinInstallation.h"

#include "app/FileUtils.h"

#include <QFileInfo>

namespace {

const QString kInstallationKey = QStringLiteral("Software\\Zarno\\Quorvin\\Installation");
constexpr int kValueCapacity = 260;

bool FileNameIs(const QString& path, const QString& name) {
  QString fileName = QFileInfo(path).fileName();
  // Case and an .exe ending do not matter: "QUORVIN.EXE" and "quorvin" both match.
  if (fileName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) fileName.chop(4);
  return fileName.compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

QuorvinInstallation ReadQuorvinInstallation() {
  QuorvinInstallation installation;
  const auto read = [](const QString& value, QString& into) {
    return ReadRegistryString(into, RegistryRoot::LocalMachine, kInstallationKey, value, kValueCapacity) != FALSE;
  };
  // Only the program path decides whether an installation counts as declared; the other two reads
  // may fail.
  installation.declared = read(QStringLiteral("ExePath"), installation.exePath);
  read(QStringLiteral("Version"), installation.version);
  read(QStringLiteral("LoaderPath"), installation.loaderPath);
  return installation;
}

// Takes the leading digits before the first dot: "12b.4" gives 12. Empty or non-numeric text gives
// 0, which PictureChannel answers with the command line.
int MajorVersion(const QString& version) {
  const QString major = version.section(QLatin1Char('.'), 0, 0);
  qsizetype digits = 0;
  while (digits < major.size() && major[digits].isDigit()) ++digits;
  return major.left(digits).toInt();
}

QuorvinPictureChannel PictureChannel(const QuorvinInstallation& installation) {
  const int major = MajorVersion(installation.version);
  if (major == 1) return QuorvinPictureChannel::None;
  return major > 1 ? QuorvinPictureChannel::Loader : QuorvinPictureChannel::CommandLine;
}

bool IsQuorvinProgram(const QString& path) { return FileNameIs(path, QStringLiteral("Quorvin")); }

bool IsQuorvinOrLoader(const QString& path) {
  return IsQuorvinProgram(path) || FileNameIs(path, QStringLiteral("QVLoader"));
}
