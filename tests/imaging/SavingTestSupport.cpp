/*
 * Makes camera-like JPEGs for tests that save pictures, then looks at the results from outside.
 * Metadata is read back by running exiftool and parsing its output, while pixels go through Qt's
 * reader and are compared as plain RGB. Failures here come back as values such as -1 or an empty
 * state, or as a gtest expectation recorded against the running test.
 */
#include "tests/imaging/SavingTestSupport.h"

#include "tools/fixtures/Fixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

#include <gtest/gtest.h>

namespace savingtest {

QByteArray CameraProfile() { return QColorSpace(QColorSpace::DisplayP3).iccProfile(); }

bool WriteCameraPicture(const QString& path, int orientation) {
  QImage picture = fixtures::QuadrantPicture(kWidth, kHeight);
  picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
  fixtures::PictureOptions options;
  options.orientation = orientation;
  // The explicit length 4 keeps the two zero bytes of tag 0, which a plain C string would lose.
  options.exif = {fixtures::Ascii(271, "Zarno"),       fixtures::Ascii(272, "Zarno ZX-1"),
                  fixtures::Ascii(305, "Camera 1.0"),  fixtures::Ascii(33432, "(c) Source"),
                  fixtures::Ascii(36867, "2024:05:06 07:08:09"), fixtures::Rational(33434, 1, 125),
                  fixtures::Short(34855, 200),         fixtures::Bytes(0, std::string("\2\2\0\0", 4)),
                  fixtures::Ascii(1, "N"),
                  fixtures::Rational(6, 1234, 10)};
  return fixtures::WriteCameraJpeg(path, picture, fixtures::QuadrantPicture(kWidth / 4, kHeight / 4), options);
}

QJsonObject ExifTool(const QString& path) {
  const QJsonArray files = QJsonDocument::fromJson(RunProgram("exiftool", {"-j", "-n", "--", path})).array();
  const QJsonObject tags = files.isEmpty() ? QJsonObject() : files.first().toObject();
  // A check that a tag is missing means something only when exiftool read the file.
  EXPECT_TRUE(tags.contains("SourceFile") && !tags.contains("Error")) << "exiftool did not read " << path.toStdString();
  return tags;
}

QString ExifToolValidation(const QString& path) { return otherprograms::ExifToolVerdicts({path}).first(); }

QByteArray ExifToolBinary(const QString& path, const QString& tag) {
  return RunProgram("exiftool", {"-b", "-" + tag, "--", path});
}

QImage StoredPixels(const QString& path) {
  QImageReader reader(path);
  // Any orientation tag must stay unapplied, or a turned picture would be compared in place of the
  // one in the file.
  reader.setAutoTransform(false);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

std::array<int, 4> Quadrants(const QImage& picture) { return fixtures::QuadrantsOf(picture); }

double MeanDifference(const QImage& a, const QImage& b) {
  // A mean of absolute differences cannot be negative, so -1 cannot be mistaken for a result.
  if (a.size() != b.size()) return -1;
  const QImage first = a.convertToFormat(QImage::Format_RGB32), second = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) {
      const QRgb p = first.pixel(x, y), q = second.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  // Three samples a pixel: one pixel differing by 30 in red alone gives 30 / 3 = 10.
  return sum / (3.0 * first.width() * first.height());
}

FileState StateOf(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives no bytes and time 0, so two failed reads compare equal.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return {file.readAll(), QFileInfo(path).lastModified().toMSecsSinceEpoch()};
}

}  // namespace savingtest
