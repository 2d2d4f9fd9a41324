#include "platform/process/BackgroundThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace process {

namespace {
constexpr int kBackgroundNiceness = 10;
}  // namespace

void LowerCurrentThreadPriority() {
  const id_t thread = static_cast<id_t>(gettid());
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, thread);
  if (current == -1 && errno != 0) return;
  // Failing leaves the thread at the interface's priority: slower to yield, no less correct.
  setpriority(PRIO_PROCESS, thread, current + kBackgroundNiceness);
}

}  // namespace process
