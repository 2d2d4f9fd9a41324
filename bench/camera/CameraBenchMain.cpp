// pictavo-bench-camera MODE OUTPUT_DIR FILE…: runs one of the program's camera paths over the
// files, for run.sh to time beside LibRaw's and libvips's own tools.
//   jpeg-thumbnail  thumbnails of camera JPEGs with the code the program gives a .jpg and its
//                   fallback, as the loading run makes them (the embedded thumbnail when it serves)
//   raw-thumbnail   thumbnails of RAW files from their embedded preview (code 1)
//   raw-preview     the half-size screen development of RAW files (code 1)
#include "bench/imaging/ThumbnailRun.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

constexpr uint16_t kCodeRaw = 1;
// The preview window's picture area.
constexpr int kPreviewWidth = 1000, kPreviewHeight = 700;

bool ScreenPreview(ImageAccess& access, const QString& path) {
  MemoryDC dc;
  std::shared_ptr<GdiBitmap> bitmap;
  if (!access.PrepareOffscreenBitmap(bitmap, dc, 0, 0, kPreviewWidth, kPreviewHeight)) return false;
  return access.DrawImage(DrawRequest::Into(path, dc, kCodeRaw, {0, 0, kPreviewWidth, kPreviewHeight})) == TRUE;
}

bool RunOne(ImageAccess& access, const QString& mode, const QString& path, const QString& output) {
  if (mode == "jpeg-thumbnail") return MakeLoaderThumbnail(access, path, output);
  if (mode == "raw-thumbnail") return MakeThumbnail(access, path, kCodeRaw, output);
  if (mode == "raw-preview") return ScreenPreview(access, path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() < 3) {
    std::fprintf(stderr, "usage: pictavo-bench-camera jpeg-thumbnail|raw-thumbnail|raw-preview OUTPUT_DIR FILE...\n");
    return 2;
  }
  ImageAccess access;
  int failed = 0;
  for (const QString& path : arguments.mid(2)) {
    const QString output = arguments[1] + "/" + QFileInfo(path).completeBaseName() + ".jpg";
    if (!RunOne(access, arguments[0], path, output)) {
      std::fprintf(stderr, "pictavo-bench-camera: %s failed for %s\n", qPrintable(arguments[0]), qPrintable(path));
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
