#pragma once

#include <SDL.h>

#include <chrono>
#include <span>
#include <vector>

#include "platform/devices/Watching.h"
#include "platform/devices/WindowEvent.h"
#include "platform/sdl/SdlWatchKeys.h"

namespace quarnel {

class SdlInput;

// SDL's events turned into the game's own. Every SDL event also goes to the input devices,
// and the window's focus is followed: the game is active while its window has the keyboard
// (in a browser, while the page is seen and its canvas has the keyboard).
class SdlEventPump {
  public:
    SdlEventPump(SDL_Window* window, SdlInput& devices) : window_(window), devices_(devices) {}

    // Waits up to `timeout` for an event, then takes all that are at hand.
    std::span<const WindowEvent> Wait(std::chrono::milliseconds timeout);
    // Takes the events at hand without waiting.
    std::span<const WindowEvent> Poll();
    // The program may be ended without another word: the focus is lost, if it was had, and
    // Suspend follows.
    std::span<const WindowEvent> Suspend();
    // A watch's commands go to `commands` from now on: from `keys`, and from a page's view.
    void SetWatch(WatchCommands* commands, const std::vector<WatchKey>& keys);

  private:
    void Translate(const SDL_Event& event);
    void FollowFocus();
    bool Active() const;

    SDL_Window* window_;
    SdlInput& devices_;
    std::vector<WindowEvent> events_;
    bool active_ = false;
    WatchCommands* watch_ = nullptr;
    struct ResolvedWatchKey {
        std::vector<SDL_Scancode> scancodes;
        WatchCommand command;
    };
    std::vector<ResolvedWatchKey> watchKeys_;
    // The watch's command of a key pressed, if it is one of its keys.
    void WatchKeyPressed(const SDL_KeyboardEvent& key);
};

}  // namespace quarnel
