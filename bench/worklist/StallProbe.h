#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// Asks the event loop every few milliseconds to run a timer and keeps the longest time it took
// to answer: how long the window could not react to the user.
class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longestMs_ = std::max(longestMs_, sinceAnswer_.restart());
    });
  }
  void Start() {
    sinceAnswer_.start();
    timer_.start();
  }
  void Stop() {
    if (timer_.isActive()) longestMs_ = std::max(longestMs_, sinceAnswer_.elapsed());
    timer_.stop();
  }
  // The longest wait between two answers, the probe's own interval included.
  qint64 LongestMs() const { return longestMs_; }

 private:
  static constexpr int kIntervalMs = 5;
  QTimer timer_;
  QElapsedTimer sinceAnswer_;
  qint64 longestMs_ = 0;
};
