#include "platform/sdl/SdlSide.h"

#include "platform/web/BrowserPage.h"

namespace quarnel::side {

void SetHints() {
    // Keys go to the game only while its canvas has the focus; the rest of the page keeps its
    // own (Tab, the browser's shortcuts).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

Uint32 WindowFlags(bool) {
    // The canvas keeps the frame's own size; the page scales it and switches to full screen.
    return SDL_WINDOW_HIDDEN;
}

bool PageActive() {
    return browser::PageActive();
}

void FocusLost() {
    SDL_ResetKeyboard();
}

bool HandlesWindowKeys() {
    return false;
}

bool CanClose() {
    return false;
}

bool ToggleFullScreen(SDL_Window*) {
    browser::ToggleFullScreen();
    return false;
}

void ShowLastGame(std::optional<int32_t> score) {
    browser::ShowLastGame(score);
}

void ShowMuted(bool muted) {
    browser::ShowMuted(muted);
}

bool SoundRests() {
    return false;
}

bool MuteAsked() {
    return browser::MuteAsked();
}

bool ShowPaused(bool paused) {
    browser::ShowPaused(paused);
    return false;
}

bool ShowMessage(SDL_Window*, std::string_view title, std::string_view text) {
    // SDL would call alert(), which stops the page; the page has a dialog of its own.
    return browser::ShowMessage(title, text);
}

std::thread StartAside(std::function<void()> work) {
    // A page has the one thread.
    work();
    return {};
}

std::launch AsideLaunch() {
    // The work runs when its result is first asked for.
    return std::launch::deferred;
}

}  // namespace quarnel::side
