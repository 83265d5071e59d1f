#include "platform/sdl/SdlSession.h"

#include <SDL.h>

#include <string_view>

namespace quarnel {
namespace {

// With no display SDL falls back on drivers that draw into memory only: the game would run on
// unseen. They are used only when asked for by name.
bool ShowsNothing() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

SdlSession::SdlSession() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Quarnel");
    // The game's own handlers take the stop signals, so that they save the best score.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#ifdef __EMSCRIPTEN__
    // Keys go to the game only while its canvas has the focus; the rest of the page keeps its
    // own (Tab, the browser's shortcuts).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (ok_ && ShowsNothing()) {
        ok_ = false;
        SDL_SetError("no X11 or Wayland display is available");
    }
    // The joystick too, with SDL's game-controller mappings for the pads it knows.
    if (ok_) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

std::string SdlSession::Failure() const {
    return SDL_GetError();
}

void SdlSession::HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace quarnel
