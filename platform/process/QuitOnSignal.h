#pragma once

// A termination request (SIGTERM, SIGINT, SIGHUP) closes the program's windows as if the user
// had closed them, so that what they save on closing is saved, then leaves the event loop.
// Call once, after the application object exists.
void QuitOnTerminationSignals();
