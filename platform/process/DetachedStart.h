#pragma once

#include <QByteArray>
#include <QList>

#include <sys/types.h>

// Starts a program that lives on by itself: an argument vector handed to the kernel as it is
// (argv[0] the program, no shell, nothing re-split), its own session and process group, stdin
// from /dev/null, no descriptor besides 0-2, default signal handling and an empty signal mask,
// and the working folder set for the child only. Paths are file-system bytes.
struct DetachedStartRequest {
  QByteArray program;            // the file to run; also argv[0]
  QList<QByteArray> arguments;   // argv[1...]
  QByteArray workingFolder;      // empty: the caller's
};

struct DetachedStartResult {
  int error = 0;  // 0, or the errno of the failed start (exec failures included)
  pid_t pid = -1;
};

// Never waits for the child: it is reaped in the background when it ends (ChildReaper).
DetachedStartResult StartDetached(const DetachedStartRequest& request);
