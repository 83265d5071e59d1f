/*
 * Decides when the sound output runs or rests from sound starts, mute changes and elapsed time;
 * the device acts on each true result.
 */
#include "platform/devices/SoundIdleTimer.h"

#include <algorithm>

namespace quarnel {

void SoundIdleTimer::Started(Clock::time_point now) {
    running_ = !muted_;
    // max keeps a sound already due to end later from being cut short.
    quietFrom_ = std::max(quietFrom_, now);
}

bool SoundIdleTimer::Play(Clock::time_point now, Clock::duration length) {
    if (muted_) return false;
    // A 300 ms sound at t moves rest to t + 300 ms + Rest unless a later end is already set.
    quietFrom_ = std::max(quietFrom_, now + length);
    if (running_) return false;
    running_ = true;
    return true;
}

bool SoundIdleTimer::Idle(Clock::time_point now) {
    if (!running_ || now < RestsAt()) return false;
    running_ = false;
    return true;
}

bool SoundIdleTimer::SetMuted(bool muted) {
    muted_ = muted;
    // Unmuting never restarts the output; the next Play does.
    if (!muted || !running_) return false;
    running_ = false;
    return true;
}

SoundIdleTimer::Clock::duration SoundIdleTimer::TimeToNext(Clock::time_point now) const {
    if (!running_) return Clock::duration::max();
    // Zero once overdue, so Idle runs at the next turn.
    return RestsAt() > now ? RestsAt() - now : Clock::duration::zero();
}

}  // namespace quarnel
