#pragma once

#include <QObject>

#include <sys/types.h>

// Collects the exit status of every child the program starts, so that none stays a zombie. Each
// child is watched through a process descriptor under the event loop; SIGCHLD stays at its
// default. Without process descriptors a waiting thread takes the child instead.
class ChildReaper : public QObject {
  Q_OBJECT

 public:
  static ChildReaper& Instance();

  void Watch(pid_t pid);
  int WatchedCount() const { return watched_; }

 private:
  ChildReaper() = default;
  void Reap(pid_t pid, int descriptor);
  int watched_ = 0;
};
