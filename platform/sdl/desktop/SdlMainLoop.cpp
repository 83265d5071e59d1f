#include "platform/sdl/SdlMainLoop.h"

#include <algorithm>
#include <chrono>

#include "platform/sdl/SdlEventPump.h"

namespace quarnel {
namespace {

using Clock = TickTimer::Clock;

// The wait for events, rounded up so that it never ends before the deadline. Never more than
// a second, also while no tick is due: a stop signal that reached another of the process's
// threads has not woken the wait, and is seen when it ends.
std::chrono::milliseconds WaitTime(Clock::duration untilTick) {
    if (untilTick == Clock::duration::max()) return std::chrono::seconds(1);
    return std::min<std::chrono::milliseconds>(
        std::chrono::ceil<std::chrono::milliseconds>(untilTick), std::chrono::seconds(1));
}

}  // namespace

void RunMainLoop(SdlEventPump& events, LoopTurn& turn) {
    while (turn.Turn(events.Wait(WaitTime(turn.TimeToNext(Clock::now()))))) {
    }
}

}  // namespace quarnel
