#include "replay/TickLog.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "base/DisplayPath.h"

namespace quarnel {
namespace {

long long Microseconds(TickLog::TimePoint at) {
    using namespace std::chrono;
    return static_cast<long long>(duration_cast<microseconds>(at.time_since_epoch()).count());
}

}  // namespace

Expected<void, std::string> TickLog::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return Unexpected(DisplayPath(path) + ": " + std::strerror(errno));
    return {};
}

void TickLog::Event(const char* what, TimePoint at) {
    if (!file_) return;
    std::fprintf(file_, "%s %lld\n", what, Microseconds(at));
    Flush();
}

void TickLog::Renderer(const std::string& description) {
    if (!file_) return;
    std::fprintf(file_, "renderer %s\n", description.c_str());
    Flush();
}

void TickLog::Tick(uint64_t tick, TimePoint at, std::string_view caption) {
    if (!file_) return;
    std::fprintf(file_, "tick %" PRIu64 " %lld %.*s\n", tick, Microseconds(at),
                 static_cast<int>(caption.size()), caption.data());
    Flush();
}

// Read while the game runs: a reader sees each line as soon as it is written.
void TickLog::Flush() {
    std::fflush(file_);
}

}  // namespace quarnel
