#include <emscripten.h>

#include <cstdint>

#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlMainLoop.h"
#include "platform/web/BrowserPage.h"

namespace quarnel {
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

}  // namespace quarnel
