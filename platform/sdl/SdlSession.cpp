#include "platform/sdl/SdlSession.h"

#include <SDL.h>

#include <string_view>

#include "platform/sdl/SdlSide.h"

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
    side::SetHints();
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
