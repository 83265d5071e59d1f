#pragma once

#include <functional>

namespace quarnel {

// Catches SIGTERM, SIGINT and SIGHUP (a launcher's stop, Ctrl-C, logout) while it lives, so
// that the program can close as it would for the close command, saving what it must, instead
// of dying at once. One at a time; the old handlers come back when it goes.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once any of them has come.
    bool Received() const;

    // Where the system ends a session by asking the program's windows, and ends the process as
    // soon as they have answered (Windows, at logoff and shutdown), `closeNow` is called first,
    // on the windows' thread, to close as a stop signal would; its result is the exit status.
    // Where a signal does that, it is never called.
    void OnSessionEnd(std::function<int()> closeNow);
};

}  // namespace quarnel
