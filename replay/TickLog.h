#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/os/File.h"

namespace quarnel {

// For watching the live game from outside: one line per event, T in microseconds of the
// monotonic clock (the one other processes read as CLOCK_MONOTONIC):
//   start T                 at program start
//   renderer DESCRIPTION    once the window is up
//   tick N T CAPTION        as each tick's frame has been shown; CAPTION, the rest of the
//                           line, is the window caption the tick left. A watch logs each
//                           tick it shows by the recording's N, a seek's too, and at a speed
//                           above 1 those whose frame is left for the last of a tick's time
//   pause T / resume T      when ticks stop because the window lost the focus, and when
//                           they start again; no frame is shown in between
//   sound on ASKED T        the sound output, resting, started again for a sound the game
//                           played at ASKED, and the sound with it, at T
//   sound off ASKED T       the sound output stopped at T, asked at ASKED: when it had been
//                           silent long enough, or at the mute
// Each line goes out whole as it happens. Off until opened.
class TickLog {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    TickLog() = default;
    TickLog(const TickLog&) = delete;
    TickLog& operator=(const TickLog&) = delete;

    // The error reads "PATH: reason".
    Expected<void, std::string> Open(const std::string& path);
    void Start(TimePoint at) { Event("start", at); }
    void Renderer(const std::string& description);
    void Tick(uint64_t tick, TimePoint at, std::string_view caption);
    void Pause(TimePoint at) { Event("pause", at); }
    void Resume(TimePoint at) { Event("resume", at); }
    void Sound(bool on, TimePoint asked, TimePoint at);

  private:
    void Event(const char* what, TimePoint at);
    void Write(const std::string& line);

    FileHandle file_;
};

}  // namespace quarnel
