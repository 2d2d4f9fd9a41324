/*
 * Makes the scratch folders and odd files that tests work on. Root and MakeTempDir hang off one
 * temporary folder shared by the whole process, while the other makers take the caller's path and
 * mostly create its parent folder first. MakeNonRegularFiles builds on the FIFO and socket makers.
 */
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testenv {

namespace {
// Created at the first call and removed by the static's destructor at normal exit, so every caller
// sees the same folder.
QTemporaryDir& RootDir() {
  static QTemporaryDir dir(QDir::tempPath() + "/pictavo-test-XXXXXX");
  return dir;
}
}  // namespace

QString Root() { return RootDir().path(); }

QString MakeTempDir(const QString& hint) {
  // Eight hex digits of a random UUID keep folders with the same hint apart.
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

bool MakeUnixSocket(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  // Equality is refused too, to leave room for the terminating zero: a 108-byte sun_path takes
  // names of up to 107 bytes.
  if (size_t(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

std::vector<NonRegularFile> MakeNonRegularFiles(const QString& folder, const QString& suffix) {
  const QString fifo = folder + "/fifo" + suffix, socket = folder + "/socket" + suffix;
  const QString directory = folder + "/folder" + suffix, device = folder + "/device-link" + suffix;
  const QString fifoLink = folder + "/fifo-link" + suffix;
  // mkfifo, bind and link refuse a name already in use, so a second call with the same folder and
  // suffix returns an empty list.
  if (!MakeFifo(fifo) || !MakeUnixSocket(socket) || !QDir().mkpath(directory) ||
      !QFile::link("/dev/null", device) || !QFile::link(fifo, fifoLink))
    return {};
  return {{"fifo", fifo},           {"socket", socket},         {"folder", directory},
          {"device link", device},  {"fifo link", fifoLink},    {"device", "/dev/null"}};
}

bool WriteSparseFile(const QString& path, const QByteArray& content, qint64 size) {
  WriteTextFile(path, content);
  // Growing the file leaves a hole after the content; a size below the content's length would cut
  // it.
  return QFile::resize(path, size);
}

QString BuildDir() {
  const QString configured = qEnvironmentVariable("PICTAVO_TEST_BIN");
  // The ".." is resolved on the text of the path: /b/tests gives /b.
  return configured.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..") : configured;
}

}  // namespace testenv
