/*
 * Runs command-line tools as child processes and turns their standard output into values:
 * RunProgram collects the bytes, ExifToolVerdicts parses them as JSON and AutoOriented decodes
 * them as a PNG. Empty output becomes "no reading" for each path, or a null image.
 */
#include "tests/support/OtherPrograms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <map>

namespace otherprograms {

QByteArray RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return process.readAllStandardOutput();
}

QStringList ExifToolVerdicts(const QStringList& paths) {
  const QJsonArray files =
      QJsonDocument::fromJson(RunProgram("exiftool", QStringList{"-j", "-validate", "-warning", "-a", "--"} + paths))
          .array();
  // Keyed by path so that a file absent from the report keeps its slot: for a and b with only b
  // reported, the list is "no reading", then b's verdict.
  std::map<QString, QString> verdicts;
  for (const QJsonValue& file : files) {
    const QJsonObject tags = file.toObject();
    QString verdict = tags["Validate"].toString();
    for (const QString& key : tags.keys())
      if (key.startsWith("Warning")) verdict += "; " + tags[key].toString();
    verdicts[tags["SourceFile"].toString()] = verdict;
  }
  QStringList inOrder;
  for (const QString& path : paths) inOrder << (verdicts.count(path) ? verdicts[path] : QString("no reading"));
  return inOrder;
}

QImage AutoOriented(const QString& path) {
  // Eight bits a sample, whatever the file holds, so that every depth reads back alike.
  return QImage::fromData(RunProgram("convert", {path, "-auto-orient", "-depth", "8", "png:-"}), "PNG");
}

}  // namespace otherprograms
