#pragma once

#include <cstdint>
#include <span>

#include "platform/devices/TickTimer.h"
#include "platform/devices/WindowEvent.h"

namespace quarnel {

// One turn of the live game's loop. The platform drives it: natively after each wait for
// events, in a browser at each tick's deadline and at the page's events.
class LoopTurn {
  public:
    virtual ~LoopTurn() = default;
    // How long the driver may wait for events before the next turn is due;
    // Clock::duration::max() while no tick is.
    virtual TickTimer::Clock::duration TimeToNext(TickTimer::Clock::time_point now) const = 0;
    // Handles the events that came since the last turn, in order, then runs a tick if one is
    // due. False once the program is to end.
    virtual bool Turn(std::span<const WindowEvent> events) = 0;
    // Ticks run so far.
    virtual uint64_t Ticks() const = 0;
};

}  // namespace quarnel
