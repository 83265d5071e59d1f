#include "platform/sdl/SdlSide.h"

#include <string>

#include "platform/sdl/PageHooks.h"

namespace quarnel::side {

Uint32 WindowFlags(bool fullScreen) {
    return SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
           (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool ToggleFullScreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return true;
}

bool ShowMessage(SDL_Window* parent, std::string_view title, std::string_view text) {
    const std::string t(title), m(text);
    // Over a window not yet shown the box would land wherever that window will be; on its own
    // it is centred on the screen.
    SDL_Window* over = parent && (SDL_GetWindowFlags(parent) & SDL_WINDOW_SHOWN) ? parent : nullptr;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t.c_str(), m.c_str(), over) == 0;
}

std::thread StartAside(std::function<void()> work) {
    return std::thread([work = std::move(work)] {
        work();
        // SDL frees its data for a thread only on threads of its own making.
        SDL_TLSCleanup();
    });
}

void ShowCaption(SDL_Window* window, const char* caption) {
    SDL_SetWindowTitle(window, caption);
}

int SoundBufferFrames() {
    // 23 ms: a sound within a frame or two of its cause.
    return 1024;
}

std::launch AsideLaunch() {
    return std::launch::async;
}

}  // namespace quarnel::side

namespace quarnel {

// A window on a desktop has no page around it.
PageHooks* ThePage() {
    return nullptr;
}

}  // namespace quarnel
