#include "platform/sdl/SdlEventPump.h"

#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlInput.h"

namespace quarnel {

std::span<const WindowEvent> SdlEventPump::Wait(std::chrono::milliseconds timeout) {
    events_.clear();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count()))) {
        do {
            Translate(event);
        } while (SDL_PollEvent(&event));
    }
    FollowFocus();
    return events_;
}

std::span<const WindowEvent> SdlEventPump::Poll() {
    events_.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
    FollowFocus();
    return events_;
}

std::span<const WindowEvent> SdlEventPump::Suspend() {
    events_.clear();
    if (active_) events_.push_back(WindowEvent::FocusLost);
    active_ = false;
    events_.push_back(WindowEvent::Suspend);
    return events_;
}

void SdlEventPump::Translate(const SDL_Event& event) {
    devices_.HandleEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            events_.push_back(WindowEvent::Close);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                events_.push_back(WindowEvent::Redraw);
            break;
        case SDL_KEYDOWN: {
            const SwitchSet switches = devices_.PressedSwitches(event.key);
            if (switches[kaMute]) events_.push_back(WindowEvent::MuteSwitch);
            if (switches[kaPause]) {
                // A press made while the ticks stand still is not kept for when they go on.
                devices_.ForgetPresses();
                events_.push_back(WindowEvent::PauseSwitch);
            }
            if (switches.none() && !event.key.repeat) events_.push_back(WindowEvent::KeyPressed);
            // A page leaves Alt+Enter and Alt+F4 to the browser, and switches full screen in
            // its own key handler.
            if (ThePage()) break;
            if (switches[kaFullScreen]) events_.push_back(WindowEvent::FullScreenSwitch);
            // Where no window manager takes Alt+F4 for itself, it is still the close command.
            if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT) &&
                !event.key.repeat)
                events_.push_back(WindowEvent::Close);
            break;
        }
        default:
            break;
    }
}

// Kept: "The game stands still without the focus" (docs/fidelity.md)
bool SdlEventPump::Active() const {
    const bool focused = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    PageHooks* page = ThePage();
    return focused && (!page || page->Active());
}

void SdlEventPump::FollowFocus() {
    const bool active = Active();
    if (active != active_) {
        active_ = active;
        devices_.ForgetPresses();
        if (PageHooks* page = ThePage(); page && !active) page->FocusLost();
        events_.push_back(active ? WindowEvent::FocusGained : WindowEvent::FocusLost);
    }
    if (PageHooks* page = ThePage()) {
        if (page->MuteAsked()) events_.push_back(WindowEvent::MuteSwitch);
        if (page->SettingsSaved()) events_.push_back(WindowEvent::SettingsSaved);
        return;  // a page cannot close
    }
    // A pad's Back and Start, held, are the close command as Alt+F4 is.
    if (devices_.CloseRequested(std::chrono::steady_clock::now()))
        events_.push_back(WindowEvent::Close);
}

}  // namespace quarnel
