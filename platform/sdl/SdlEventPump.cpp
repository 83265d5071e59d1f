#include "platform/sdl/SdlEventPump.h"

#include <algorithm>

#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlVirtualKeys.h"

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

void SdlEventPump::SetWatch(WatchCommands* commands, const std::vector<WatchKey>& keys) {
    watch_ = commands;
    watchKeys_.clear();
    for (const WatchKey& key : keys)
        watchKeys_.push_back({ScancodesOfKey(key.key.code), key.command});
}

void SdlEventPump::WatchKeyPressed(const SDL_KeyboardEvent& key) {
    // A key the game or the player has for anything else is never the watch's.
    if (!watch_ || devices_.IsBound(key.keysym.scancode)) return;
    for (const ResolvedWatchKey& watchKey : watchKeys_) {
        const auto& codes = watchKey.scancodes;
        if (std::find(codes.begin(), codes.end(), key.keysym.scancode) == codes.end()) continue;
        // Held, the steps and seeks go on; the rest act once.
        const WatchAction action = watchKey.command.action;
        const bool repeats = action == WatchAction::StepBack ||
                             action == WatchAction::StepForward || action == WatchAction::SeekBy;
        if (!key.repeat || repeats) watch_->Add(watchKey.command);
        return;
    }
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
            if (switches.none()) WatchKeyPressed(event.key);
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
        if (watch_) page->TakeWatchCommands(*watch_);
        return;  // a page cannot close
    }
    // A pad's Back and Start, held, are the close command as Alt+F4 is.
    if (devices_.CloseRequested(std::chrono::steady_clock::now()))
        events_.push_back(WindowEvent::Close);
}

}  // namespace quarnel
