#pragma once

// libvips keeps one error buffer for the whole process, and its workers write into it while a
// computation runs. Every call of this engine into libvips holds this lock, so what the buffer
// holds after a computation is that computation's own errors.

#include <mutex>

namespace lead_internal {

class EngineLock {
 public:
  EngineLock() = default;
  EngineLock(const EngineLock&) = delete;
  EngineLock& operator=(const EngineLock&) = delete;

 private:
  static std::recursive_mutex& Mutex();
  std::lock_guard<std::recursive_mutex> held_{Mutex()};
};

}  // namespace lead_internal
