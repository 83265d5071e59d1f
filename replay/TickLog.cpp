#include "replay/TickLog.h"

#include <utility>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"

namespace quarnel {
namespace {

long long Microseconds(TickLog::TimePoint at) {
    using namespace std::chrono;
    return static_cast<long long>(duration_cast<microseconds>(at.time_since_epoch()).count());
}

}  // namespace

Expected<void, std::string> TickLog::Open(const std::string& path) {
    auto created = FileHandle::Create(PathFromUtf8(path));
    if (!created) return Unexpected(DisplayPath(path) + ": " + created.error().Message());
    file_ = std::move(*created);
    return {};
}

void TickLog::Event(const char* what, TimePoint at) {
    if (!file_.IsOpen()) return;
    Write(std::string(what) + ' ' + std::to_string(Microseconds(at)) + '\n');
}

void TickLog::Renderer(const std::string& description) {
    if (!file_.IsOpen()) return;
    Write("renderer " + description + '\n');
}

void TickLog::Tick(uint64_t tick, TimePoint at, std::string_view caption) {
    if (!file_.IsOpen()) return;
    std::string line =
        "tick " + std::to_string(tick) + ' ' + std::to_string(Microseconds(at)) + ' ';
    line += caption;
    line += '\n';
    Write(line);
}

void TickLog::Sound(bool on, TimePoint asked, TimePoint at) {
    if (!file_.IsOpen()) return;
    Write(std::string(on ? "sound on " : "sound off ") + std::to_string(Microseconds(asked)) + ' ' +
          std::to_string(Microseconds(at)) + '\n');
}

// Read while the game runs: a reader sees each line, whole, as soon as it is written. Nothing
// in the game waits on the log, so a line that cannot be written is let go.
void TickLog::Write(const std::string& line) {
    (void)file_.WriteAll(line);
}

}  // namespace quarnel
