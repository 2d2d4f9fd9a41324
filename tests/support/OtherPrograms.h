#pragma once

// How other programs see the files this program writes: exiftool's validation and
// ImageMagick's picture turned by its orientation tag, judges independent of our own readers.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace otherprograms {

// A program's standard output, run from an argument vector; empty when it fails to start.
QByteArray RunProgram(const QString& program, const QStringList& arguments);

// exiftool's verdict on each file's structure and tags (-validate -warning), in the order of
// `paths`: "OK", or what it found; "no reading" for a file it did not report on. One run for
// all files.
QStringList ExifToolVerdicts(const QStringList& paths);

// The picture as ImageMagick shows it after turning it by its orientation tag
// (convert -auto-orient); null when it cannot read the file.
QImage AutoOriented(const QString& path);

}  // namespace otherprograms
