/*
 * Saves the thumbnail as a PNG and passes its path to a Python script that writes the cache entry,
 * reporting success only for a normal exit with code 0 within 30 seconds.
 */
#include "tests/support/ThumbnailCacheScript.h"

#include "tests/support/TestEnvironment.h"

#include <QProcess>

namespace testenv {

bool WriteCacheEntryWithScript(const QString& root, const QString& sizeClass, const QString& picture,
                               const QImage& thumbnail, std::optional<qint64> mtime) {
  // A fresh folder per call keeps the fixed file name from colliding.
  const QString png = MakeTempDir("cache-script") + "/thumbnail.png";
  if (!thumbnail.save(png, "png")) return false;
  QStringList arguments{QStringLiteral(PICTAVO_SOURCE_DIR "/tools/thumbnail-cache/write-entries.py"), root, sizeClass};
  if (mtime) arguments << "--mtime" << QString::number(*mtime);
  arguments << picture << png;
  QProcess script;
  script.start("python3", arguments);
  return script.waitForFinished(30000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

}  // namespace testenv
