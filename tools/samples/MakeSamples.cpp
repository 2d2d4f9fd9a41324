// Writes the sample pictures a first run shows: photograph-like scenes of several sizes and
// orientations, JPEG (with camera thumbnails), TIFF and camera RAW, with the shooting
// information a camera would record.
//   pictavo-samples <folder>
#include "tools/fixtures/Fixtures.h"
#include "tools/scenes/ScenePainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QTransform>

#include <cstdio>

namespace {

using namespace fixtures;

struct Sample {
  const char* name;
  QSize shown;  // as the viewer shows it, after the orientation tag
  int orientation;
  ScenePalette palette;
  const char* taken;
  uint32_t exposureDenominator;
  uint32_t fNumberTenths;
  uint16_t iso;
  uint32_t focalLength;
  int32_t biasThirds;
};

// The camera stores the picture turned back against its orientation tag.
QImage AsStored(const QImage& shown, int orientation) {
  if (orientation == 6) return shown.transformed(QTransform().rotate(-90));
  if (orientation == 8) return shown.transformed(QTransform().rotate(90));
  return shown;
}

// The thumbnail a camera stores beside the picture: 160 pixels on the long side.
QImage CameraThumbnail(const QImage& picture) {
  return picture.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::vector<ExifTag> ShootingTags(const Sample& sample) {
  return {Ascii(271, "Zarno"), Ascii(272, "Zarno ZX-1"), Ascii(36867, sample.taken), Ascii(306, sample.taken),
          Rational(33434, 1, sample.exposureDenominator), Rational(33437, sample.fNumberTenths, 10),
          Short(34855, sample.iso), Rational(37386, sample.focalLength, 1), SRational(37380, sample.biasThirds, 3),
          Short(34850, 3), Short(37383, 5), Short(37384, 0), Short(37385, 16), Short(41987, 0)};
}

bool WriteSample(const QString& folder, const Sample& sample) {
  PictureOptions options;
  options.orientation = sample.orientation;
  options.xDpi = options.yDpi = 300;
  options.exif = ShootingTags(sample);
  const QImage picture = AsStored(PaintLandscape(sample.shown, sample.palette), sample.orientation);
  const QString path = folder + '/' + sample.name;
  if (path.endsWith(".tif")) return WriteTiff(path, {picture}, options);
  if (path.endsWith(".kd2") || path.endsWith(".kdr")) {
    RawOptions raw;
    raw.orientation = sample.orientation;
    raw.previewScale = 2;
    raw.thumbnail = CameraThumbnail(picture);
    raw.exif = options.exif;
    return WriteRaw(path, picture, raw);
  }
  // As a camera writes them: with the small thumbnail the browser shows first.
  return WriteCameraJpeg(path, picture, CameraThumbnail(picture), options);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pictavo-samples <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "pictavo-samples: cannot create %s\n", argv[1]);
    return 1;
  }
  const Sample samples[] = {
      {"harbour-dusk.jpg", {3000, 2000}, 1, DuskPalette(), "2026:06:21 21:14:05", 125, 80, 200, 35, -1},
      {"alpine-noon.jpg", {4000, 3000}, 1, NoonPalette(), "2026:07:02 12:31:40", 500, 110, 100, 24, 0},
      {"forest-clearing.jpg", {2000, 3000}, 6, ForestPalette(), "2026:09:14 08:02:11", 60, 56, 400, 50, 1},
      {"lake-at-night.tif", {2400, 1600}, 1, NightPalette(), "2026:10:30 23:48:52", 4, 28, 3200, 20, 0},
      {"evening-ridge.jpg", {1600, 2400}, 8, DuskPalette(), "2026:11:05 17:20:33", 250, 160, 100, 85, -2},
      {"harbour-morning.kd2", {2400, 1600}, 1, NoonPalette(), "2026:06:22 06:41:17", 200, 80, 100, 28, 0},
      {"forest-path.kdr", {1600, 2400}, 6, ForestPalette(), "2026:09:14 08:15:02", 30, 40, 800, 35, -1},
  };
  int failures = 0;
  for (const Sample& sample : samples) {
    if (!WriteSample(folder, sample)) {
      std::fprintf(stderr, "pictavo-samples: cannot write %s\n", sample.name);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
