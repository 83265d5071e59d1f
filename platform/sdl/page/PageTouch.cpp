#include "platform/sdl/page/PageTouch.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/input/TouchButtons.h"

namespace quarnel {
namespace {

TouchButtons touchButtons;

}  // namespace

// Called by the page (web/touch.js) whenever a finger comes onto or leaves one of its
// buttons, with the buttons held now.
extern "C" EMSCRIPTEN_KEEPALIVE void quarnel_touch(uint32_t held) {
    touchButtons.Hold(held);
}

InputStates TakeTouchStates() {
    return touchButtons.Take();
}

}  // namespace quarnel
