#pragma once

// What every fuzz target shares: a Qt application (offscreen, with a private home), a private
// folder for the files a reader must open by path, and a check that stops the run with a
// message, so a broken promise counts as a finding like a crash does.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Starts the application once; later calls do nothing.
void StartQt();

// A private folder for the whole run (mode 0700, removed at exit).
QString PrivateDir();

// Writes the input to `name` inside PrivateDir(), replacing what was there; the path.
QString WriteInput(const QString& name, const uint8_t* data, size_t size);

QByteArray Bytes(const uint8_t* data, size_t size);

// The whole file at `path`; a file that cannot be read fails the run.
QByteArray ReadWhole(const QString& path);

[[noreturn]] void Fail(const char* what, const char* file, int line);

// Takes the input apart front to back for targets that build several values from one input.
// Past the end every value is 0 or empty, so any input, however short, is a complete one.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return used_ >= size_; }
  uint8_t Byte();
  // A number below `bound` (0 when `bound` is 0) from the next bytes, as many as it needs.
  uint32_t Below(uint32_t bound);
  int32_t Int32();
  // The next `count` bytes, fewer at the end.
  QByteArray Bytes(size_t count);
  // The bytes up to the next `separator` (left out) or the end.
  QByteArray Until(char separator);
  QByteArray Rest();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (0)
