/*
 * Keeps the tick deadline on a fixed 125 ms grid.
 */
#include "platform/devices/TickTimer.h"

namespace quarnel {

void TickTimer::Start(Clock::time_point now) {
    // A first start or a passed deadline ticks at once; a deadline still ahead is kept.
    if (!started_ || next_ < now) next_ = now;
    started_ = true;
    enabled_ = true;
}

void TickTimer::Ticked(Clock::time_point now) {
    next_ += Interval;
    // With next at 0 and now at 300 ms, 125 ≤ 300, so next becomes 125 + 125 + 125 = 375.
    if (next_ <= now) next_ += (now - next_) / Interval * Interval + Interval;
}

TickTimer::Clock::duration TickTimer::TimeToNext(Clock::time_point now) const {
    if (!enabled_) return Clock::duration::max();
    return next_ > now ? next_ - now : Clock::duration::zero();
}

}  // namespace quarnel
