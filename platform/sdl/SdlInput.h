#pragma once

#include <SDL.h>

#include <bitset>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/devices/InputDevice.h"
#include "platform/input/HeldChord.h"
#include "platform/input/KeyAssigns.h"
#include "platform/input/KeyBindings.h"
#include "platform/sdl/SdlHandles.h"

namespace quarnel {

// The keyboard and the first joystick, merged into the held states. Keys are polled at each
// Update from SDL's key state, which the event loop keeps current. While `window` does not
// have the keyboard focus every state reads as not held; with no window the devices are read
// whatever has the focus.
// The joystick is read raw, its axes, hats and buttons by number, on any device; when SDL
// knows it as a game controller (from its own mappings or SDL_GAMECONTROLLERCONFIG), its
// D-pad, left stick and A and B buttons are read as well, wherever the pad puts them.
class SdlInput final : public InputDevice {
  public:
    // Back and Start are held this long to close the game.
    static constexpr auto CloseHoldTime = std::chrono::seconds(1);

    // The shipped keys.
    SdlInput(const KeyAssigns& assigns, SDL_Window* window);
    // The player's keys.
    SdlInput(const KeyBindings& bindings, SDL_Window* window);

    // Follows joysticks coming and going, keyboard layout changes, and the keys of the
    // switches; give it every event.
    void HandleEvent(const SDL_Event& event);

    // The switches (mute, pause, full screen) a key press is bound to, each one that is: a key
    // held down and repeating does not switch again. A key bound with Alt needs Alt held, one
    // bound alone needs it not held.
    SwitchSet PressedSwitches(const SDL_KeyboardEvent& key) const;

    // Whether a press that begins and ends between two ticks counts, as held, in the next tick
    // (on, the default): keys, pad buttons, hats and sticks alike. Off, each tick sees only what
    // is held at that moment, and such a press is lost.
    void SetShortTaps(bool on);
    // Presses not yet read by a tick are dropped, as when the ticks stop and start again.
    void ForgetPresses() { pressed_ = {}; }

    void Update() override;
    InputStates States() const override { return states_; }

    // The game controller's close command, for a pad with no keyboard at hand: true once
    // Back and Start have been held together for CloseHoldTime while the window has the
    // focus, and then not again until they are let go. Reads the pad itself, so the event
    // loop can ask between ticks.
    bool CloseRequested(HeldChord::Clock::time_point now);

    bool HasJoystick() const { return joystick_ != nullptr; }
    bool HasController() const { return controller_ != nullptr; }
    // Whether `key` is one of the player's keys or the game's own, for anything.
    bool IsBound(SDL_Scancode key) const;

  private:
    void ResolveKeys();
    void OpenFirstJoystick();
    void OpenController();
    bool HasFocus() const;
    InputStates KeyboardStates() const;
    InputStates JoystickStates() const;
    InputStates ControllerStates() const;
    // The states a key's press, or one event of the pad, holds at its moment.
    InputStates KeyPressStates(SDL_Scancode key) const;
    InputStates PadEventStates(const SDL_Event& event) const;
    // Takes the pad's events that SDL_JoystickUpdate has just queued, so that presses between
    // two ticks are kept and the queue never wakes the event wait.
    void TakePadEvents();

    const std::vector<SDL_Scancode>& Scancodes(uint32_t code) const;

    KeyLists assigns_;
    KeyBindings bindings_;
    SDL_Window* window_;
    struct BoundKey {
        uint32_t code;  // as in the assignment table
        std::vector<SDL_Scancode> scancodes;
    };
    std::vector<BoundKey> keys_;                 // each code bound once, resolved for the layout
    std::bitset<SDL_NUM_SCANCODES> switchKeys_;  // keys held since they switched with Alt
    JoystickPtr joystick_;
    ControllerPtr controller_;  // the same device as joystick_, when SDL has a mapping for it
    HeldChord closeChord_{CloseHoldTime};
    InputStates states_;
    bool shortTaps_ = false;
    InputStates pressed_;  // since the last Update
};

}  // namespace quarnel
