#pragma once

#include <optional>

#include "platform/devices/TickTimer.h"

namespace quarnel {

// The sound output started or stopped: asked for at `asked` (the sound that needs it, the
// silence long enough to let it rest, the mute), done at `done`.
struct SoundSwitch {
    bool on = false;
    TickTimer::Clock::time_point asked;
    TickTimer::Clock::time_point done;
};

// The sound device the wave list plays on. A game without one runs silently.
class SoundDevice {
  public:
    using Clock = TickTimer::Clock;

    virtual ~SoundDevice() = default;
    virtual bool Open() const = 0;
    // Silences the output, or lets it be heard again. The waves are played all the same, so
    // the game goes on exactly as it would with the sound on.
    virtual void SetMuted(bool muted) = 0;

    // At each turn of the live loop: an output that rests while nothing sounds stops here.
    virtual void Follow(Clock::time_point) {}
    // How long until Follow has something to do; Clock::duration::max() for nothing.
    virtual Clock::duration TimeToNext(Clock::time_point) const { return Clock::duration::max(); }
    // The switches of the output since the last call, one a call, oldest first.
    virtual std::optional<SoundSwitch> NextSwitch() { return std::nullopt; }
};

}  // namespace quarnel
