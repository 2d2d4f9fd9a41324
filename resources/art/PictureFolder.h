#pragma once

// What the build-time painters share: their output folder and writing a picture into it.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// The "bitmaps" folder under the output folder named on the command line, made when missing;
// empty (after printing the usage) when the command line names none.
inline QString BitmapFolder(int argc, char** argv, const char* program) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output dir>\n", program);
    return {};
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + "/bitmaps";
  QDir().mkpath(folder);
  return folder;
}

// Writes only on change, so that an unchanged picture does not rebuild the libraries. A picture
// painted at twice the pixels per side (`scale` 2) is "<id>@2x.png".
inline bool WritePicture(const QImage& picture, const QString& folder, int id, int scale = 1) {
  const QString path = scale == 1 ? QStringLiteral("%1/%2.png").arg(folder).arg(id)
                                  : QStringLiteral("%1/%2@%3x.png").arg(folder).arg(id).arg(scale);
  if (QImage(path) == picture) return true;
  return picture.save(path);
}
