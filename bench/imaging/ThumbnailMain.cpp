// pictavo-bench-thumbnails OUTPUT_DIR FILE…: thumbnails each picture through the program's own
// path (its decoder code, then the loader's fallback) and writes it into OUTPUT_DIR, like
// `vipsthumbnail -s 158` does.
#include "bench/imaging/ThumbnailRun.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: pictavo-bench-thumbnails OUTPUT_DIR FILE...\n");
    return 2;
  }
  ImageAccess access;
  int failed = 0;
  for (const QString& path : arguments.mid(1)) {
    const QString output = arguments.first() + "/" + QFileInfo(path).completeBaseName() + ".jpg";
    if (!MakeLoaderThumbnail(access, path, output)) {
      std::fprintf(stderr, "pictavo-bench-thumbnails: no thumbnail for %s\n", qPrintable(path));
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
