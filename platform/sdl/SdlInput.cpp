/*
 * Merges the keyboard, the first joystick and, when SDL maps it, the same pad as a game controller
 * into one set of held states per tick. Key codes from the assignments and bindings are resolved
 * to scancodes in keys_, which ResolveKeys rebuilds at construction and on each keymap change.
 * HandleEvent follows devices, marks keys that switched with Alt and, while short taps are on, ORs
 * each press into pressed_. Update reads every device's live state, ORs in pressed_ and clears it.
 * Pad events are queued only by SDL_JoystickUpdate, and TakePadEvents drains them at once.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <utility>

#include "platform/input/JoystickBinding.h"
#include "platform/sdl/PageHooks.h"
#include "platform/sdl/SdlVirtualKeys.h"

namespace quarnel {
namespace {

// Each direction is its own bit of the hat value, so a diagonal such as SDL_HAT_RIGHTUP sets two
// directions.
Directions HatDirections(Uint8 hat) {
    return {.up = (hat & SDL_HAT_UP) != 0,
            .down = (hat & SDL_HAT_DOWN) != 0,
            .left = (hat & SDL_HAT_LEFT) != 0,
            .right = (hat & SDL_HAT_RIGHT) != 0};
}

// Whether Alt is held with the key. An Alt key's own press already shows in the modifiers, and
// is not Alt held with itself: bound alone, it could never act.
bool AltHeld(const SDL_Keysym& key) {
    // Left Alt pressed alone: mod holds KMOD_LALT and itself is KMOD_LALT, so only KMOD_RALT is
    // tested and the result is false. With right Alt also down, it is true.
    const int itself = key.sym == SDLK_LALT ? KMOD_LALT : key.sym == SDLK_RALT ? KMOD_RALT : 0;
    return (key.mod & KMOD_ALT & ~itself) != 0;
}

}  // namespace

SdlInput::SdlInput(const KeyAssigns& assigns, SDL_Window* window)
    : SdlInput(ShippedKeyBindings(), window) {
    // Delegation resolved keys for the shipped assignments. These replace them, so the keys are
    // resolved again, while bindings_ stays the shipped one for the switches.
    assigns_ = ListsOf(assigns);
    ResolveKeys();
}

SdlInput::SdlInput(const KeyBindings& bindings, SDL_Window* window)
    : assigns_(bindings.Assigns()), bindings_(bindings), window_(window) {
    // Every pad event type starts ignored, so SDL drops it rather than queuing it. SetShortTaps
    // below lets the press events through again; releases, balls, touchpads and sensors stay
    // ignored.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
        // The pads are read at each Update; left to SDL, polling them would keep the event
        // wait from ever sleeping.
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
        for (Uint32 type :
             {SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN,
              SDL_JOYBUTTONUP, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN,
              SDL_CONTROLLERBUTTONUP, SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION,
              SDL_CONTROLLERTOUCHPADUP, SDL_CONTROLLERSENSORUPDATE})
            SDL_EventState(type, SDL_IGNORE);
    }
    // Keys are resolved before anything can read them. shortTaps_ starts false, so construction
    // ends with short taps on.
    ResolveKeys();
    OpenFirstJoystick();
    SetShortTaps(true);
}

namespace {

// The pad's events that can press something: SDL queues them only as SDL_JoystickUpdate reads
// the pad, which the game does itself.
constexpr Uint32 PadPressEvents[] = {SDL_JOYAXISMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN,
                                     SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN};

}  // namespace

void SdlInput::SetShortTaps(bool on) {
    shortTaps_ = on;
    // Taps gathered under the old setting are dropped. When taps are off, the press events are
    // ignored and SDL discards them, so nothing is gathered.
    pressed_ = {};
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (Uint32 type : PadPressEvents)
        SDL_EventState(type, on ? SDL_ENABLE : SDL_IGNORE);
}

void SdlInput::ResolveKeys() {
    keys_.clear();
    // Code 0 is skipped, and each code is added once, even when several actions or both tables use
    // it.
    const auto add = [&](uint32_t code) {
        if (code != 0 && std::none_of(keys_.begin(), keys_.end(),
                                      [&](const BoundKey& k) { return k.code == code; }))
            keys_.push_back({code, ScancodesOfKey(code)});
    };
    for (const auto& entry : assigns_)
        for (uint32_t code : entry)
            add(code);
    for (const auto& entry : bindings_.keys)
        for (const ActionKey& key : entry)
            add(key.code);
}

const std::vector<SDL_Scancode>& SdlInput::Scancodes(uint32_t code) const {
    // A code that was never resolved maps to this empty list, so callers can hold a reference and
    // find nothing.
    static const std::vector<SDL_Scancode> None;
    const auto key =
        std::find_if(keys_.begin(), keys_.end(), [&](const BoundKey& k) { return k.code == code; });
    return key == keys_.end() ? None : key->scancodes;
}

bool SdlInput::IsBound(SDL_Scancode key) const {
    return std::any_of(keys_.begin(), keys_.end(), [&](const BoundKey& k) {
        return std::find(k.scancodes.begin(), k.scancodes.end(), key) != k.scancodes.end();
    });
}

SwitchSet SdlInput::PressedSwitches(const SDL_KeyboardEvent& key) const {
    SwitchSet pressed;
    if (key.type != SDL_KEYDOWN || key.repeat) return pressed;
    const bool alt = AltHeld(key.keysym);
    // A switch bound to several matching keys is set only once. Full screen bound to Enter with
    // Alt: Alt+Enter sets kaFullScreen, while Enter alone matches nothing, because alt differs.
    for (const KeyAction action : {kaMute, kaPause, kaFullScreen})
        for (const ActionKey& bound : bindings_.keys[action]) {
            const auto& codes = Scancodes(bound.code);
            if (bound.alt == alt &&
                std::find(codes.begin(), codes.end(), key.keysym.scancode) != codes.end())
                pressed.set(action);
        }
    return pressed;
}

void SdlInput::OpenFirstJoystick() {
    if (joystick_ || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    // The lowest-numbered device that opens is used; when an open fails, joystick_ stays null and
    // the loop tries the next device.
    for (int i = 0; i < SDL_NumJoysticks() && !joystick_; ++i)
        joystick_.reset(SDL_JoystickOpen(i));
    OpenController();
}

// The joystick in use, opened once more as a game controller when SDL has a mapping for it.
void SdlInput::OpenController() {
    if (!joystick_ || controller_ || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_.get());
    // Device indices shift as pads come and go, so the index is found by the open joystick's
    // instance id. The first match ends the search, whether the device is mapped or not.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            if (SDL_IsGameController(i)) controller_.reset(SDL_GameControllerOpen(i));
            return;
        }
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
            // Opens a pad only when none is open, so a second pad plugged in is not taken.
            OpenFirstJoystick();
            break;
        case SDL_JOYDEVICEREMOVED:
            // Only the removal of the pad in use counts: both handles close, and the first pad
            // still present is opened.
            if (joystick_ && SDL_JoystickInstanceID(joystick_.get()) == event.jdevice.which) {
                controller_.reset();
                joystick_.reset();
                OpenFirstJoystick();
            }
            break;
        case SDL_KEYMAPCHANGED:
            // The scancodes of each code depend on the keyboard layout.
            ResolveKeys();
            break;
        // The Enter of Alt+Enter, the full-screen switch, must not press button 2 as well, not
        // even when Alt is let go first.
        case SDL_KEYDOWN:
            // A key that fires a switch with Alt is marked until its key-up and gives no tap, and
            // the key readers skip marked scancodes. Any other fresh press ORs in the states its
            // key holds, so a tap released before Update still counts.
            if (AltHeld(event.key.keysym) && PressedSwitches(event.key).any())
                switchKeys_.set(event.key.keysym.scancode);
            else if (shortTaps_ && !event.key.repeat)
                pressed_ =
                    InputStates(pressed_.Bits() | KeyPressStates(event.key.keysym.scancode).Bits());
            break;
        case SDL_KEYUP:
            switchKeys_.reset(event.key.keysym.scancode);
            break;
        default:
            // Pad press events that reach the event loop count as taps too; every other event
            // yields no states.
            if (shortTaps_) pressed_ = InputStates(pressed_.Bits() | PadEventStates(event).Bits());
            break;
    }
}

InputStates SdlInput::KeyPressStates(SDL_Scancode key) const {
    // Scancodes outside the bitset's range, and keys marked as switched, press nothing.
    if (key < 0 || key >= SDL_NUM_SCANCODES || switchKeys_[key]) return {};
    return StatesFromKeys(assigns_, [&](uint32_t code) {
        const auto& codes = Scancodes(code);
        return std::find(codes.begin(), codes.end(), key) != codes.end();
    });
}

InputStates SdlInput::PadEventStates(const SDL_Event& event) const {
    // Each reading starts at rest, and only the event's one axis, hat or button is set, so the
    // result is what that event alone holds. Events from other pads are ignored by instance id.
    if (!joystick_) return {};
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_.get());
    JoystickReading stick;
    ControllerReading pad;
    switch (event.type) {
        case SDL_JOYAXISMOTION:
            if (event.jaxis.which != id) return {};
            if (event.jaxis.axis == 0) stick.x = AxisPosition(event.jaxis.value);
            if (event.jaxis.axis == 1) stick.y = AxisPosition(event.jaxis.value);
            return StatesFromJoystick(stick);
        case SDL_JOYHATMOTION:
            if (event.jhat.which != id) return {};
            stick.hat = HatDirections(event.jhat.value);
            return StatesFromJoystick(stick);
        case SDL_JOYBUTTONDOWN:
            // Only button numbers 0 to 31 fit the 32-bit mask.
            if (event.jbutton.which != id || event.jbutton.button >= 32) return {};
            stick.buttons = uint32_t{1} << event.jbutton.button;
            return StatesFromJoystick(stick);
        case SDL_CONTROLLERAXISMOTION:
            // Controller events count only while the pad in use is open as a controller; any other
            // axis leaves the reading at rest.
            if (!controller_ || event.caxis.which != id) return {};
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad.leftX = AxisPosition(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad.leftY = AxisPosition(event.caxis.value);
            return StatesFromController(pad);
        case SDL_CONTROLLERBUTTONDOWN:
            if (!controller_ || event.cbutton.which != id) return {};
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    pad.dpad.up = true;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    pad.dpad.down = true;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    pad.dpad.left = true;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    pad.dpad.right = true;
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    pad.south = true;
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    pad.east = true;
                    break;
                default:
                    return {};
            }
            return StatesFromController(pad);
        default:
            return {};
    }
}

void SdlInput::TakePadEvents() {
    if (!shortTaps_) return;
    SDL_Event events[64];
    // SDL_GETEVENT removes the events, so none is left to wake the event wait. Each range is
    // drained 64 at a time until it is empty, and a button-up found there yields no states.
    for (const auto& [first, last] :
         {std::pair{SDL_JOYAXISMOTION, SDL_JOYBUTTONUP},
          std::pair{SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP}}) {
        int count = 0;
        while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, first, last)) > 0)
            for (int i = 0; i < count; ++i)
                pressed_ = InputStates(pressed_.Bits() | PadEventStates(events[i]).Bits());
    }
}

bool SdlInput::HasFocus() const {
    // A browser's window can have the focus while another part of the page has the keys.
    if (PageHooks* page = ThePage(); window_ && page && !page->Active()) return false;
    return !window_ || SDL_GetKeyboardFocus() == window_;
}

// Kept: "Held keys, read once a tick" (docs/fidelity.md)
void SdlInput::Update() {
    // Also finds joysticks plugged in or out since the last update.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
        // With SDL's automatic update off, this call refreshes the pads' state and queues their
        // events, which are taken before pressed_ is read.
        SDL_JoystickUpdate();
        TakePadEvents();
    }
    const InputStates pressed = pressed_;
    // Taps are taken and cleared before the focus check, so taps made out of focus are dropped
    // instead of being carried into a later tick.
    pressed_ = {};
    if (!HasFocus()) {
        states_ = InputStates{};
        return;
    }
    // A state is held when any source holds it, because the bits are ORed: a key held and a tap
    // made on the pad both show.
    const uint64_t keysAndPads = KeyboardStates().Bits() | JoystickStates().Bits() |
                                 ControllerStates().Bits() | pressed.Bits();
    states_ = InputStates(keysAndPads);
    if (PageHooks* page = ThePage()) {
        // Only the keyboard and the pads count as used; touch states are added after the check.
        if (keysAndPads != 0) page->KeysOrPadUsed();
        states_ = InputStates(keysAndPads | page->TouchStates().Bits());
    }
}

bool SdlInput::CloseRequested(HeldChord::Clock::time_point now) {
    bool held = false;
    if (controller_ && HasFocus()) {
        // The pad is read here between ticks. The events this queues become taps for the next
        // Update instead of waking the wait.
        SDL_JoystickUpdate();
        TakePadEvents();
        SDL_GameController* pad = controller_.get();
        held = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_BACK) &&
               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_START);
    }
    return closeChord_.Fires(held, now);
}

InputStates SdlInput::KeyboardStates() const {
    int count = 0;
    const Uint8* pressed = SDL_GetKeyboardState(&count);
    return StatesFromKeys(assigns_, [&](uint32_t code) {
        const auto& codes = Scancodes(code);
        return std::any_of(codes.begin(), codes.end(), [&](SDL_Scancode s) {
            // count bounds the index into SDL's array. Switched keys read as not held, even after
            // Alt is let go.
            return s < count && pressed[s] && !switchKeys_[s];
        });
    });
}

InputStates SdlInput::JoystickStates() const {
    if (!joystick_) return {};
    SDL_Joystick* j = joystick_.get();
    JoystickReading reading;
    reading.x = AxisPosition(SDL_JoystickGetAxis(j, 0));
    reading.y = AxisPosition(SDL_JoystickGetAxis(j, 1));
    // Buttons past 31 are not read, because they would not fit the mask.
    const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(j, b)) reading.buttons |= uint32_t{1} << b;
    Uint8 hats = SDL_HAT_CENTERED;
    // The hats are ORed, so a direction held on any hat counts: one hat up and another left read
    // as both up and left.
    for (int h = 0; h < SDL_JoystickNumHats(j); ++h)
        hats |= SDL_JoystickGetHat(j, h);
    reading.hat = HatDirections(hats);
    return StatesFromJoystick(reading);
}

InputStates SdlInput::ControllerStates() const {
    if (!controller_) return {};
    SDL_GameController* pad = controller_.get();
    const auto button = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    ControllerReading reading;
    reading.leftX = AxisPosition(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    reading.leftY = AxisPosition(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    reading.dpad = {.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                    .down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                    .left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                    .right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
    reading.south = button(SDL_CONTROLLER_BUTTON_A);
    reading.east = button(SDL_CONTROLLER_BUTTON_B);
    return StatesFromController(reading);
}

}  // namespace quarnel
