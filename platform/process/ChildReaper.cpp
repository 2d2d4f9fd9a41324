/*
 * Waits for started children in the background: Watch ties each process descriptor to a notifier,
 * and Reap collects the child once that descriptor turns readable.
 */
#include "platform/process/ChildReaper.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Opened close-on-exec by the kernel, so no later child inherits it.
int OpenProcessDescriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

ChildReaper& ChildReaper::Instance() {
  static ChildReaper* reaper = new ChildReaper;  // lives as long as the process
  return *reaper;
}

void ChildReaper::Watch(pid_t pid) {
  ++watched_;
  const int descriptor = OpenProcessDescriptor(pid);
  if (descriptor < 0) {
    std::thread([this, pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      // Queued to the reaper's own thread, so the count is changed there and needs no lock.
      QMetaObject::invokeMethod(this, [this] { --watched_; });
    }).detach();
    return;
  }
  auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this, notifier, pid, descriptor] {
    // Disabled before Reap closes the descriptor, and deleted later because its own signal is
    // still being delivered.
    notifier->setEnabled(false);
    notifier->deleteLater();
    Reap(pid, descriptor);
  });
}

void ChildReaper::Reap(pid_t pid, int descriptor) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(descriptor);
  --watched_;
}
