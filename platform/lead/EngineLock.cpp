/*
 * Hands every EngineLock one recursive mutex, so LoadForSize can call Load.
 */
#include "platform/lead/EngineLock.h"

namespace lead_internal {

std::recursive_mutex& EngineLock::Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace lead_internal
