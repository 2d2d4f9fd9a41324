// Writes the seed inputs of the fuzz targets whose formats are binary or written by the program
// itself: pictavo-fuzz-seeds FOLDER makes FOLDER/<target>/<seed>. The text formats the program
// ships (menus, dialog forms, PPDs) are seeded from the source tree directly.
#include "app/SettingsFile.h"
#include "tools/fixtures/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using fixtures::Rational;
using fixtures::Short;
using fixtures::SRational;

// The shooting tags a camera writes, with values a reader has to format.
std::vector<fixtures::ExifTag> ShootingTags() {
  return {fixtures::Ascii(0x010F, "Zarno"),          fixtures::Ascii(0x0110, "Zarno ZX-1"),
          fixtures::Ascii(0x9003, "2024:05:01 13:45:09"), Rational(0x829A, 1, 250),
          Rational(0x829D, 56, 10),                  SRational(0x9204, -2, 3),
          Rational(0x920A, 174, 10),                 Short(0x8827, 400),
          Short(0x9207, 5),                          Short(0x9208, 1),
          Short(0x9209, 0x19),                       Short(0x8822, 2),
          Rational(0x9206, 35, 10)};
}

bool WriteSettingsSeed(const QString& path) {
  AppSettings settings;
  ResetSettings(&settings);
  ApplyDefaultSettings(&settings);
  settings.lastFolder = "/home/user/Pictures/2024 trip";
  settings.launcherNames = QStringList{"Editor", " padded "};
  settings.launcherPaths = QStringList{"/usr/bin/editor", "/opt/tool/bin/run"};
  return WriteSettingsFile(path, settings);
}

bool WriteCameraSeed(const QString& path) {
  fixtures::PictureOptions options;
  options.exif = ShootingTags();
  options.orientation = 6;
  const QImage picture = fixtures::QuadrantPicture(64, 48);
  return fixtures::WriteCameraJpeg(path, picture, picture.scaled(16, 12), options);
}

bool WriteTiffSeed(const QString& path, int bitsPerSample) {
  fixtures::PictureOptions options;
  options.exif = ShootingTags();
  options.tiffBitsPerSample = bitsPerSample;
  options.xDpi = options.yDpi = 300;
  return fixtures::WriteTiff(path, {fixtures::QuadrantPicture(32, 24), fixtures::QuadrantPicture(8, 8)}, options);
}

bool WriteRawSeed(const QString& path) {
  fixtures::RawOptions options;
  options.exif = ShootingTags();
  options.previewScale = 2;
  options.thumbnail = fixtures::QuadrantPicture(16, 12);
  return fixtures::WriteRaw(path, fixtures::QuadrantPicture(64, 48), options);
}

// The facade's inputs start with one byte choosing the decoder code (see ImageFacadeFuzz).
bool PrependRoute(const QString& path, char route) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray content = route + file.readAll();
  file.close();
  return fixtures::WriteBytes(path, content);
}

const char kApplicationEntry[] =
    "[Desktop Entry]\nType=Application\nName=Photo Editor\nName[de]=Bildbearbeitung\n"
    "Exec=sh %f\nIcon=photo-editor\n";
const char kQuotedEntry[] =
    "[Desktop Entry]\nType=Application\nName=Two\\nLines\nExec=\"/usr/bin/env\" --flag %U\n"
    "Icon=/opt/tool/icon.png\n\n[Desktop Action second]\nExec=sh -c true\n";
const char kHiddenEntry[] = "[Desktop Entry]\nType=Application\nName=Gone\nExec=sh\nHidden=true\n";
const char kFormsFile[] =
    "{\"forms\": [{\"id\": 1024, \"name\": \"Poster 60\", \"width\": 6000, \"length\": 9000},\n"
    "            {\"id\": 1030, \"name\": \"Banner\", \"width\": 3000, \"length\": 12000}]}\n";

// Hand-off paths as the file system gives them: NUL-separated, one with a line break, one
// that is not UTF-8.
QByteArray HandOffPaths() {
  QByteArray bytes;
  for (const char* path : {"/home/user/Pictures/a.jpg", "/tmp/two\nlines.jpg", "/media/card/\xff\xfe.tif"})
    bytes += QByteArray(path) + '\0';
  return bytes + "relative b.jpg";
}

// A printer description and a few dialog steps for the option-list target: a fixed
// pseudo-random byte sequence, so the seed is the same on every run.
QByteArray PrinterSteps(uint32_t state, int size) {
  QByteArray bytes;
  for (int i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += char(state >> 16);
  }
  return bytes;
}

struct Seed {
  const char* target;
  std::string name;
  std::function<bool(const QString&)> write;
};

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds = {
      {"settings_file", "defaults.ini", WriteSettingsSeed},
      {"registry_key", "key.reg",
       [](const QString& p) { return fixtures::WriteBytes(p, "Value=C:\\Data\nPath = \"/opt/pictavo\" \n"); }},
      {"shooting_info", "camera.jpg", WriteCameraSeed},
      {"shooting_info", "camera.tif", [](const QString& p) { return WriteTiffSeed(p, 8); }},
      {"correction_record", "gradient.bin",
       [](const QString& p) {
         QByteArray bytes("\x07\x05", 2);
         for (int i = 0; i < 7 * 5 * 3; ++i) bytes += char(i * 7);
         return fixtures::WriteBytes(p, bytes);
       }},
  };
  const auto text = [](const QByteArray& bytes) {
    return [bytes](const QString& p) { return fixtures::WriteBytes(p, bytes); };
  };
  seeds.push_back({"desktop_entry", "application.desktop", text(kApplicationEntry)});
  seeds.push_back({"desktop_entry", "quoted.desktop", text(kQuotedEntry)});
  seeds.push_back({"desktop_entry", "hidden.desktop", text(kHiddenEntry)});
  seeds.push_back({"cooperation_file", "paths.bin", text(HandOffPaths())});
  seeds.push_back({"forms_file", "forms.json", text(kFormsFile)});
  // A later start's two messages: show the window, and take a picture.
  seeds.push_back({"instance_message", "activate.bin", text(QByteArray("A\0\0\0\0\0\0", 7))});
  seeds.push_back({"instance_message", "open.bin", text(QByteArray("O\0\0\0\x0d\0\0/photos/a.jpg", 20))});
  seeds.push_back({"instance_message", "token.bin", text(QByteArray("O\0\0\0\x0d\0\x05/photos/a.jpgtoken", 25))});
  for (uint32_t printer : {1u, 2u, 3u})
    seeds.push_back({"print_option_lists", "printer" + std::to_string(printer), text(PrinterSteps(printer, 400))});
  // The writer's first byte chooses the changes: every item set, or everything dropped and
  // a new thumbnail.
  for (const char changes : {char(32 | 16), char(1 | 2 | 4 | 8)}) {
    const std::string suffix = std::to_string(int(changes));
    seeds.push_back({"property_writing", "camera-" + suffix + ".jpg",
                     [changes](const QString& p) { return WriteCameraSeed(p) && PrependRoute(p, changes); }});
    seeds.push_back({"property_writing", "camera-" + suffix + ".tif",
                     [changes](const QString& p) { return WriteTiffSeed(p, 8) && PrependRoute(p, changes); }});
  }
  // Code and file for each decoder family: JPEG (4), TIFF (7, 16-bit 5), RAW (1).
  const struct {
    char route;
    const char* name;
    std::function<bool(const QString&)> write;
  } pictures[] = {
      {3, "jpeg", WriteCameraSeed},
      {6, "tiff", [](const QString& p) { return WriteTiffSeed(p, 8); }},
      {4, "tiff16", [](const QString& p) { return WriteTiffSeed(p, 16); }},
      {0, "raw", WriteRawSeed},
  };
  for (const auto& picture : pictures) {
    seeds.push_back({"image_facade", picture.name, [picture](const QString& p) {
                       return picture.write(p) && PrependRoute(p, picture.route);
                     }});
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pictavo-fuzz-seeds FOLDER\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (const Seed& seed : Seeds()) {
    const QString folder = root + "/" + seed.target;
    if (!QDir().mkpath(folder) || !seed.write(folder + "/" + QString::fromStdString(seed.name))) {
      std::fprintf(stderr, "pictavo-fuzz-seeds: cannot write %s/%s\n", qPrintable(folder), seed.name.c_str());
      return 1;
    }
  }
  return 0;
}
