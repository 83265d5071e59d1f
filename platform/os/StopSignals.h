#pragma once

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
};

}  // namespace quarnel
