#include <emscripten.h>

#include <cstdint>

#include "platform/input/TouchButtons.h"
#include "platform/sdl/SdlSide.h"
#include "platform/web/BrowserPage.h"

namespace quarnel {
namespace {

TouchButtons touchButtons;

}  // namespace

// Called by the page (web/touch.js) whenever a finger comes onto or leaves one of its
// buttons, with the buttons held now.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnel_touch(uint32_t held) {
    touchButtons.Hold(held);
}

namespace side {

InputStates TouchStates() {
    return touchButtons.Take();
}

void KeysOrPadUsed() {
    browser::KeysOrPadUsed();
}

}  // namespace side
}  // namespace quarnel
