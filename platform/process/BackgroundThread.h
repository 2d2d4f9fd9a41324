#pragma once

// Threads that work in the background of the user interface.

namespace process {

// Gives the calling thread a lower scheduling priority than the process's other threads (a nice
// value 10 above theirs), so that the interface thread is served first when the cores are busy.
// Linux schedules each thread with a nice value of its own.
void LowerCurrentThreadPriority();

}  // namespace process
