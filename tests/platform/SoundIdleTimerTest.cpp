/*
 * Checks SoundIdleTimer, which decides when the sound output may stop: two seconds after the last
 * sound ends, or at once on mute. Started sets it running. Play reports whether the output had to
 * be started for a sound. Idle returns true just once, when the rest time is reached.
 * SetMuted(true) returns whether a running output was stopped. Every call is given a time from T0,
 * so no real clock is involved.
 */
#include <gtest/gtest.h>

#include "platform/devices/SoundIdleTimer.h"

namespace quarnel {
namespace {

using namespace std::chrono_literals;
using Clock = SoundIdleTimer::Clock;

// A base time well after the clock's epoch, so that subtracting milliseconds or microseconds from
// deadlines never goes below it.
const Clock::time_point T0 = Clock::time_point{} + 1000s;

TEST(SoundIdleTimerTest, RestsTwoSecondsAfterTheLastSoundEndsAndNotBefore) {
    struct Case {
        const char* what;
        std::vector<std::pair<Clock::duration, Clock::duration>> sounds;  // start, length
        Clock::duration restsAt;
    };
    // The rest is the latest end of any sound plus 2 s, or Started plus 2 s if nothing sounds. One
    // sound at 500 ms lasting 1500 ms ends at 2 s and rests at 4 s. A 3 s sound hides the short
    // one inside it, giving 5 s.
    const Case cases[] = {
        {"nothing ever sounds", {}, 2s},
        {"one sound", {{500ms, 1500ms}}, 4s},
        {"a later sound puts the rest off", {{0ms, 100ms}, {1900ms, 100ms}}, 4s},
        {"a short sound within a long one changes nothing", {{0ms, 3s}, {1s, 100ms}}, 5s},
        {"a sound of no length", {{1s, 0ms}}, 3s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundIdleTimer timer;
        timer.Started(T0);
        for (const auto& [at, length] : c.sounds)
            EXPECT_FALSE(timer.Play(T0 + at, length)) << "already running";
        EXPECT_EQ(timer.RestsAt(), T0 + c.restsAt);
        EXPECT_EQ(timer.TimeToNext(T0 + c.restsAt - 10ms), 10ms);
        EXPECT_FALSE(timer.Idle(T0 + c.restsAt - 1us));
        EXPECT_TRUE(timer.Running());
        EXPECT_TRUE(timer.Idle(T0 + c.restsAt));
        EXPECT_FALSE(timer.Running());
        EXPECT_FALSE(timer.Idle(T0 + c.restsAt + 1s)) << "stopped once only";
        EXPECT_EQ(timer.TimeToNext(T0 + c.restsAt), Clock::duration::max());
    }
}

TEST(SoundIdleTimerTest, TheNextSoundStartsTheOutputAgainOnceAndItRestsAfterIt) {
    SoundIdleTimer timer;
    timer.Started(T0);
    // Resting now: later calls must show a stopped output.
    ASSERT_TRUE(timer.Idle(T0 + 2s));
    // Woken late: the deadline had passed long before, and is still no reason to start.
    EXPECT_FALSE(timer.Idle(T0 + 60s));
    EXPECT_TRUE(timer.Play(T0 + 60s, 1s)) << "the output starts for the sound";
    EXPECT_FALSE(timer.Play(T0 + 60s, 1s)) << "a second sound in the same tick finds it running";
    // 60 s start + 1 s length + 2 s = 63 s.
    EXPECT_EQ(timer.RestsAt(), T0 + 63s);
    EXPECT_EQ(timer.TimeToNext(T0 + 62s), 1s);
    EXPECT_TRUE(timer.Idle(T0 + 70s)) << "a turn that comes late stops it at once";
}

TEST(SoundIdleTimerTest, TheMuteStopsTheOutputAtOnceAndSoundsWhileMutedStartNothing) {
    SoundIdleTimer timer;
    timer.Started(T0);
    // A zero-length sound while the output already runs: Play returns false, as nothing had to
    // start.
    EXPECT_FALSE(timer.Play(T0, 0s));
    ASSERT_TRUE(timer.Running());
    EXPECT_TRUE(timer.SetMuted(true)) << "stop now";
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.TimeToNext(T0), Clock::duration::max());
    EXPECT_FALSE(timer.SetMuted(true)) << "already stopped";
    EXPECT_FALSE(timer.Play(T0 + 1s, 5s));
    EXPECT_FALSE(timer.Running());

    // The sound back on starts nothing by itself, nor does a sound played while muted linger.
    EXPECT_FALSE(timer.SetMuted(false));
    EXPECT_FALSE(timer.Running());
    // Unmuting left the output off until this sound. It starts here at 3 s for 1 s and rests at 3
    // + 1 + 2 = 6 s; the 5 s sound played while muted does not push the rest later.
    EXPECT_TRUE(timer.Play(T0 + 3s, 1s));
    EXPECT_EQ(timer.RestsAt(), T0 + 6s);

    // Muted while resting: nothing to stop.
    ASSERT_TRUE(timer.Idle(T0 + 6s));
    EXPECT_FALSE(timer.SetMuted(true));
}

// Muting before Started means Started never turns the output on, so Play has nothing to start and
// Idle nothing to stop.
TEST(SoundIdleTimerTest, MutedFromTheStartTheOutputNeverRuns) {
    SoundIdleTimer timer;
    EXPECT_FALSE(timer.SetMuted(true));
    timer.Started(T0);
    EXPECT_FALSE(timer.Running());
    EXPECT_FALSE(timer.Play(T0 + 1s, 1s));
    EXPECT_FALSE(timer.Idle(T0 + 10s));
}

}  // namespace
}  // namespace quarnel
