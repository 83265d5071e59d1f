#pragma once

#include <chrono>

namespace quarnel {

// Buttons that act only when held together for a while, as a pad's Back and Start close the
// game: a press in passing does nothing. Fires once per hold; they are let go and held again
// to fire again.
class HeldChord {
  public:
    using Clock = std::chrono::steady_clock;

    explicit HeldChord(Clock::duration holdTime) : holdTime_(holdTime) {}

    // Whether the chord fires now, given whether all its buttons are held at `now`.
    bool Fires(bool held, Clock::time_point now) {
        if (!held) {
            holding_ = false;
            fired_ = false;
            return false;
        }
        if (!holding_) {
            holding_ = true;
            since_ = now;
        }
        if (fired_ || now - since_ < holdTime_) return false;
        fired_ = true;
        return true;
    }

  private:
    Clock::duration holdTime_;
    bool holding_ = false;
    Clock::time_point since_{};
    bool fired_ = false;
};

}  // namespace quarnel
