#pragma once

// Pictures and outside readers for the saving tests: camera-like JPEGs with every kind of
// metadata, and exiftool and ImageMagick as independent judges of what was written.

#include "tests/support/OtherPrograms.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <ostream>

// Readable failure messages for paths and texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace savingtest {

inline constexpr int kWidth = 96, kHeight = 64;

// A quadrant JPEG as a camera writes it: `orientation`, make, model, date, copyright,
// Software, exposure 1/125, ISO, GPS, an Exif thumbnail of the stored picture and a Display P3
// colour profile.
bool WriteCameraPicture(const QString& path, int orientation);
// The profile WriteCameraPicture embeds.
QByteArray CameraProfile();

using otherprograms::RunProgram;
// exiftool's reading of a file's tags, numbers unformatted (-n).
QJsonObject ExifTool(const QString& path);
// exiftool's verdict on the file's structure: "OK", or the warnings it found.
QString ExifToolValidation(const QString& path);
// One binary tag as exiftool extracts it (-b).
QByteArray ExifToolBinary(const QString& path, const QString& tag);

// The stored pixels, unturned.
QImage StoredPixels(const QString& path);
// The fixture quadrant nearest each quarter's centre (0 red, 1 green, 2 blue, 3 white; -1 none).
std::array<int, 4> Quadrants(const QImage& picture);
// Mean absolute difference per sample of two pictures of one size; -1 when the sizes differ.
double MeanDifference(const QImage& a, const QImage& b);

// A file's bytes and modification time, to show it never changed.
struct FileState {
  QByteArray bytes;
  qint64 modified = 0;
  friend bool operator==(const FileState&, const FileState&) = default;
};
FileState StateOf(const QString& path);

}  // namespace savingtest
