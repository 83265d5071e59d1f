#pragma once

#include <chrono>

#include "platform/devices/TickTimer.h"

namespace quarnel {

// When the sound output is to run. An open output costs a wake-up every few milliseconds even
// in silence, so it rests once nothing has sounded for Rest, and starts again in the tick the
// next sound starts; muted, it rests at once and sounds stay unplayed. Only says what is to
// happen: the device does it.
class SoundIdleTimer {
  public:
    using Clock = TickTimer::Clock;
    static constexpr Clock::duration Rest = std::chrono::seconds(2);

    // The output is running from `now` on, nothing sounding yet.
    void Started(Clock::time_point now);
    // A sound of `length` starts at `now`: true when the output, resting, is to start for it.
    // Muted, nothing is to sound, and the output stays at rest.
    bool Play(Clock::time_point now, Clock::duration length);
    // True when the running output is to stop now, Rest after the last sound ended; it then
    // counts as resting.
    bool Idle(Clock::time_point now);
    // True when the output is to stop now, being muted while it runs.
    bool SetMuted(bool muted);

    bool Running() const { return running_; }
    bool Muted() const { return muted_; }
    // When a running output comes to rest, unless a sound comes first.
    Clock::time_point RestsAt() const { return quietFrom_ + Rest; }
    // Until Idle has something to do; Clock::duration::max() while resting.
    Clock::duration TimeToNext(Clock::time_point now) const;

  private:
    Clock::time_point quietFrom_{};  // when the last sound ends
    bool running_ = false;
    bool muted_ = false;
};

}  // namespace quarnel
