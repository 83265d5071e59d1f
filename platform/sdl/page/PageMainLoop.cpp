#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlMainLoop.h"
#include "platform/web/BrowserPage.h"

namespace quarnel {
namespace {

using Clock = TickTimer::Clock;

// The page's sound output costs the page a callback every few milliseconds while it runs, even
// in silence, so it runs only while a sound plays and this long after: the end of a sound is
// still in the browser's buffers when the mixer is done with it, and in play the next sound
// mostly comes before the output would have to wake again.
constexpr auto SoundTail = std::chrono::seconds(2);

// The loop the page runs; set once, for the life of the page.
SdlEventPump* pageEvents = nullptr;
LoopTurn* pageTurn = nullptr;
long pendingTurn = 0;  // the timeout of the next turn; 0 for none
bool sounding = false;
Clock::time_point soundUntil{};

void RunTurn(std::span<const WindowEvent> events);

void TimedTurn(void*) {
    pendingTurn = 0;
    if (pageTurn) RunTurn(pageEvents->Poll());
}

// The next turn comes at the next tick's deadline, or when the sound output can be stopped;
// while neither is ahead there is none, and the page's events wake the loop. A sound the
// browser does not let play yet is not waited for: it never ends while the output is held.
void Schedule(Clock::time_point now) {
    if (pendingTurn != 0) emscripten_clear_timeout(pendingTurn);
    pendingTurn = 0;
    if (!pageTurn) return;
    Clock::duration wait = pageTurn->TimeToNext(now);
    if (sounding && browser::SoundRunning())
        wait = std::min(
            wait, Mix_Playing(-1) > 0 ? Clock::duration(TickTimer::Interval) : soundUntil - now);
    if (wait == Clock::duration::max()) return;
    // Rounded up: a turn woken before its deadline would only have to wait again.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    pendingTurn = emscripten_set_timeout(TimedTurn, static_cast<double>(ms), nullptr);
}

void FollowSound(Clock::time_point now) {
    if (Mix_Playing(-1) > 0) soundUntil = now + SoundTail;
    const bool on = now < soundUntil;
    if (on != sounding) {
        sounding = on;
        browser::SoundOutput(on);
    }
}

void RunTurn(std::span<const WindowEvent> events) {
    const uint64_t ticks = pageTurn->Ticks();
    if (!pageTurn->Turn(events)) {
        pageTurn = nullptr;
        Schedule(Clock::now());
        return;
    }
    if (pageTurn->Ticks() != ticks) browser::Ticked();
    const auto now = Clock::now();
    FollowSound(now);
    Schedule(now);
}

}  // namespace

// Called by the page when it is hidden or unloaded: a hidden page may never be seen again,
// and no timer may run for it meanwhile, so this cannot wait for the loop's next turn.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnel_page_suspend() {
    if (!pageTurn) return;
    RunTurn(pageEvents->Suspend());
    browser::StoreScore();
}

// Called by the page after what may change whether the game plays (the focus, the page
// shown or hidden): a turn at once, which starts or stops the ticks.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnel_page_wake() {
    if (pageTurn) RunTurn(pageEvents->Poll());
}

void RunMainLoop(SdlEventPump& events, LoopTurn& turn) {
    pageEvents = &events;
    pageTurn = &turn;
    // Nothing plays yet.
    browser::SoundOutput(false);
    browser::Started();
    // Keys are read from SDL's key state at each tick, which SDL keeps as they come: the
    // loop wakes only for its ticks and for the page's events.
    pendingTurn = emscripten_set_timeout(TimedTurn, 0, nullptr);
    emscripten_exit_with_live_runtime();
}

}  // namespace quarnel
