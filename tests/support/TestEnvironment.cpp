/*
 * Makes the folders and files tests work on. MakeTempDir places its folders below one root,
 * created on first use and shared by the whole process, while the file helpers take any path and
 * create its parent folder first.
 */
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <sys/stat.h>

namespace testenv {

namespace {
QTemporaryDir& RootDir() {
  // Being static, the folder is removed with its content when the process exits normally.
  static QTemporaryDir dir(QDir::tempPath() + "/pictavo-test-XXXXXX");
  return dir;
}
}  // namespace

QString Root() { return RootDir().path(); }

QString MakeTempDir(const QString& hint) {
  // Eight random digits keep folders with the same hint apart.
  const QString path = Root() + "/" + hint + "-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
  QDir().mkpath(path);
  return path;
}

void WriteTextFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(content);
}

QByteArray ReadTextFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool MakeFifo(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool WriteSparseFile(const QString& path, const QByteArray& content, qint64 size) {
  WriteTextFile(path, content);
  // Growing the file leaves the added part as a hole; a `size` below the content's length cuts it.
  return QFile::resize(path, size);
}

QString BuildDir() {
  const QString configured = qEnvironmentVariable("PICTAVO_TEST_BIN");
  return configured.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..") : configured;
}

}  // namespace testenv
