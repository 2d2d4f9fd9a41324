/*
 * Turns termination signals into an ordinary call on the event loop: the handler writes a byte to
 * a pipe, and a socket notifier at the other end empties it and runs the request.
 */
#include "platform/process/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

int wakePipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop does the rest.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

}  // namespace

void WatchTerminationSignals(std::function<void()> onRequest) {
  // An open read end means an earlier call has set everything up, so a later call does nothing and
  // its callback is dropped.
  if (wakePipe[0] >= 0 || ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [onRequest = std::move(onRequest)] {
    char byte;
    // The pipe is non-blocking, so reading stops once it is empty; signals that piled up by then
    // make a single request.
    while (::read(wakePipe[0], &byte, 1) > 0) {
    }
    onRequest();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void EndProcessNow(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}
