#include "platform/sdl/SdlMainLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/sdl/SdlEventPump.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/sdl/BrowserPage.h"
#endif

namespace quarnel {

#ifndef __EMSCRIPTEN__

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

#else

namespace {

// The loop the page runs; set once, for the life of the page.
SdlEventPump* pageEvents = nullptr;
LoopTurn* pageTurn = nullptr;

void RunTurn(std::span<const WindowEvent> events) {
    const uint64_t ticks = pageTurn->Ticks();
    if (!pageTurn->Turn(events)) {
        pageTurn = nullptr;
        emscripten_cancel_main_loop();
        return;
    }
    if (pageTurn->Ticks() != ticks) browser::Ticked();
}

void PageFrame() {
    if (pageTurn) RunTurn(pageEvents->Poll());
}

}  // namespace

// Called by the page when it is hidden or unloaded: a hidden page may never be seen again,
// and no frame is drawn for it meanwhile, so this cannot wait for the loop's next turn.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnel_page_suspend() {
    if (!pageTurn) return;
    RunTurn(pageEvents->Suspend());
    browser::StoreScore();
}

void RunMainLoop(SdlEventPump& events, LoopTurn& turn) {
    pageEvents = &events;
    pageTurn = &turn;
    browser::Started();
    // At the page's own frame rate; ticks keep to their deadlines within a frame.
    emscripten_set_main_loop(PageFrame, 0, 1);
}

#endif

}  // namespace quarnel
