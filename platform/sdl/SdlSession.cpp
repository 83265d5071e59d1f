#include "platform/sdl/SdlSession.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlHandles.h"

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
    if (PageHooks* page = ThePage()) page->SetHints();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || ShowsNothing()) {
        const std::string reason = SDL_WasInit(SDL_INIT_VIDEO)
                                       ? std::string("no X11 or Wayland display is available")
                                       : std::string(SDL_GetError());
        // No destructor runs for a constructor that throws.
        SDL_Quit();
        throw SdlError("cannot open the display: " + reason);
    }
    // The joystick too, with SDL's game-controller mappings for the pads it knows.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

void SdlSession::HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace quarnel
