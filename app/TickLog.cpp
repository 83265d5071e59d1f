/*
 * Writes the timing log as plain lines. Every method does nothing until Open succeeds, and each
 * line is flushed at once.
 */
#include "app/TickLog.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "app/DisplayPath.h"

namespace quarnel {

Expected<void, std::string> TickLog::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    // The message reads as "PATH: reason", taken from errno.
    if (!file_) return Unexpected(DisplayPath(path) + ": " + std::strerror(errno));
    return {};
}

void TickLog::Line(const char* what, uint64_t tick, std::chrono::steady_clock::time_point at) {
    if (!file_) return;
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(at.time_since_epoch()).count();
    // Tick 0 leaves out the number, giving "start T". Tick 5 at 1234567µs gives "tick 5 1234567".
    // A Tick call for tick 0 would also print without a number.
    if (tick)
        std::fprintf(file_, "%s %" PRIu64 " %lld\n", what, tick, static_cast<long long>(us));
    else
        std::fprintf(file_, "%s %lld\n", what, static_cast<long long>(us));
    // Read while the game runs, so each line goes out at once.
    std::fflush(file_);
}

void TickLog::Renderer(const std::string& description) {
    if (!file_) return;
    std::fprintf(file_, "renderer %s\n", description.c_str());
    std::fflush(file_);
}

}  // namespace quarnel
