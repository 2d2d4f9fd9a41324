#pragma once

#include <functional>

// A termination request (SIGTERM, SIGINT, SIGHUP) runs `onRequest` on the event loop that is
// running when it arrives: the main one, a modal dialog's, or a print job's between pages.
// Call once, after the application object exists.
void WatchTerminationSignals(std::function<void()> onRequest);

// Ends the process at once with `status`. The stack may hold modal loops and the code after
// them, which would go on asking or printing after a termination request, so nothing there runs
// again; what must outlive the process has to be written before this is called.
[[noreturn]] void EndProcessNow(int status);
