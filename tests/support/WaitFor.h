#pragma once

#include <QDeadlineTimer>
#include <QThread>

namespace testenv {

// Checks `condition` every 50 ms, without an event loop of this process's own, until it holds or
// `deadlineMs` have passed (a safety net only); whether it held.
template <typename Condition>
bool WaitFor(Condition condition, int deadlineMs = 60000) {
  const QDeadlineTimer deadline(deadlineMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

}  // namespace testenv
