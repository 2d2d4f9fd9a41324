/*
 * Gives the fuzz targets their Qt application, their files and their input reader. One temporary
 * folder, made on first use, holds both the private home that StartQt sets up and the files
 * WriteInput creates. A target whose code looks things up in the home folder must call StartQt
 * first. Failures of the support code and of FUZZ_CHECK both end in Fail, which aborts the
 * process.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

QTemporaryDir& Root() {
  // Below /tmp with a random name and mode 0700: private to this run, never a folder an
  // earlier run or another user left behind.
  static QTemporaryDir root(QDir::tempPath() + "/pictavo-fuzz-XXXXXX");
  return root;
}

void UsePrivateHome() {
  const QString home = Root().path() + "/home";
  QDir().mkpath(home);
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
  qputenv("PICTAVO_REGISTRY_DIR", (Root().path() + "/registry").toLocal8Bit());
}

}  // namespace

void StartQt() {
  // Kept for the whole process and never destroyed: the fuzzer ends with exit(), after which
  // Qt's own globals are already gone.
  static QApplication* application = nullptr;
  if (application) return;
  // A platform already set in the environment wins, so a run can be watched on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UsePrivateHome();
  // Static because QApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "pictavo-fuzz";
  static char* argv[] = {name, nullptr};
  application = new QApplication(argc, argv);
}

QString PrivateDir() {
  if (!Root().isValid()) Fail("no private folder", __FILE__, __LINE__);
  return Root().path();
}

QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
  const QString path = PrivateDir() + "/" + name;
  // `name` may contain subfolders, which are created here.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    Fail("cannot write the input file", __FILE__, __LINE__);
  return path;
}

QByteArray ReadWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail("cannot read a file the target wrote", __FILE__, __LINE__);
  return file.readAll();
}

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

uint8_t ByteReader::Byte() { return AtEnd() ? 0 : data_[used_++]; }

uint32_t ByteReader::Below(uint32_t bound) {
  if (bound == 0) return 0;
  uint32_t value = 0;
  // Takes just enough bytes to cover the bound: none for 1, one for 256, two for 257. `range` has
  // 64 bits because for bounds above 2^24 it reaches 2^32, which would wrap to 0 in 32 bits and
  // never end the loop.
  for (uint64_t range = 1; range < bound; range <<= 8) value = (value << 8) | Byte();
  return value % bound;
}

int32_t ByteReader::Int32() {
  uint32_t value = 0;
  // Most significant byte first, so 00 00 01 02 reads as 258.
  for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
  return static_cast<int32_t>(value);
}

QByteArray ByteReader::Bytes(size_t count) {
  const size_t taken = std::min(count, size_ - std::min(used_, size_));
  const QByteArray bytes(reinterpret_cast<const char*>(data_ + used_), qsizetype(taken));
  used_ += taken;
  return bytes;
}

// The separator is consumed too, so "a", NUL, "b", NUL yields two pieces and no empty third, while
// two separators in a row yield an empty piece.
QByteArray ByteReader::Until(char separator) {
  QByteArray bytes;
  while (!AtEnd()) {
    const char next = char(Byte());
    if (next == separator) break;
    bytes += next;
  }
  return bytes;
}

// Asks for the full size and lets Bytes cut it down to what is left.
QByteArray ByteReader::Rest() { return Bytes(size_); }

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  // abort() makes libFuzzer report a crash and keep the input. It skips static destructors, so the
  // private folder stays behind.
  std::abort();
}

}  // namespace fuzz
