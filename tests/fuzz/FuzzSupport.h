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

[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (0)
