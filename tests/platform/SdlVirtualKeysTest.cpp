/*
 * Checks the SDL side of key handling against SDL's own keyboard tables: which scancodes each
 * virtual key code reaches, how SDL key names parse into ActionKey values and come back as
 * player-readable labels, which known name a misspelt one is closest to, and how bound keys turn
 * pressed scancodes into input states and switch actions. Most tests run under the fixture, which
 * starts SDL's video on the dummy driver; the closest-name test runs without it. Each test walks a
 * table of cases and traces the row, so a failure points at its key or name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/input/VirtualKeys.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlVirtualKeys.h"

namespace quarnel {
namespace {

// Gives a key with no virtual key of its own a code by adding its SDL keycode to vkPlatformKey;
// the tables use it for keys such as the semicolon, Tab and keypad Enter.
constexpr uint32_t Platform(SDL_Keycode key) {
    return vkPlatformKey + static_cast<uint32_t>(key);
}

// The keyboard layout is only known once SDL's video is up; the dummy driver gives US.
class SdlVirtualKeysTest : public ::testing::Test {
  protected:
    // Overwrite flag 1 forces the dummy driver whatever the environment names, so no display is
    // needed; the assertion ends the test before any lookup if video fails to start.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // Undoes SetUp in reverse order, so each test gets a fresh video subsystem and the variable
    // does not carry over to later tests in the same process.
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
};

// Whole vectors are compared, so order and count matter: vkReturn must give main Return, keypad
// Enter and RETURN2 in that order. vkNone and a code without a key must give an empty vector, not
// an error.
TEST_F(SdlVirtualKeysTest, EveryBoundKeyFindsItsPhysicalKeys) {
    using Codes = std::vector<SDL_Scancode>;
    const struct {
        uint32_t key;
        Codes scancodes;
    } cases[] = {
        {LetterKey('K'), {SDL_SCANCODE_K}},
        {LetterKey('Z'), {SDL_SCANCODE_Z}},
        {LetterKey('A'), {SDL_SCANCODE_A}},
        {vk0 + 9, {SDL_SCANCODE_9}},
        {vkUp, {SDL_SCANCODE_UP}},
        {vkDown, {SDL_SCANCODE_DOWN}},
        {vkLeft, {SDL_SCANCODE_LEFT}},
        {vkRight, {SDL_SCANCODE_RIGHT}},
        // The keypad by position, so Num Lock makes no difference.
        {NumpadKey(0), {SDL_SCANCODE_KP_0}},
        {NumpadKey(2), {SDL_SCANCODE_KP_2}},
        {NumpadKey(4), {SDL_SCANCODE_KP_4}},
        {NumpadKey(6), {SDL_SCANCODE_KP_6}},
        {NumpadKey(8), {SDL_SCANCODE_KP_8}},
        {NumpadKey(9), {SDL_SCANCODE_KP_9}},
        {vkSpace, {SDL_SCANCODE_SPACE}},
        {vkReturn, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN2}},
        {FunctionKey(2), {SDL_SCANCODE_F2}},
        {FunctionKey(12), {SDL_SCANCODE_F12}},
        {FunctionKey(13), {SDL_SCANCODE_F13}},
        {vkPause, {SDL_SCANCODE_PAUSE}},
        {vkEscape, {SDL_SCANCODE_ESCAPE}},
        {Platform(SDLK_SEMICOLON), {SDL_SCANCODE_SEMICOLON}},
        {Platform(SDLK_KP_ENTER), {SDL_SCANCODE_KP_ENTER}},
        {vkNone, {}},
        {0x1C, {}},  // a code with no physical key here
    };
    for (const auto& c : cases) {
        // Printed in hex, since results such as LetterKey('K') are bare numbers in a failure
        // message.
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key);
        EXPECT_EQ(ScancodesOfKey(c.key), c.scancodes);
    }
}

// Letters match in either case ("h" and "H"), and an "Alt+" prefix in either case sets the Alt
// flag. An empty or unknown name, or "Alt+" with nothing or an unknown name after it, gives
// nullopt rather than a partial key. "Keypad Enter" gets its own platform key, apart from
// vkReturn.
TEST_F(SdlVirtualKeysTest, SdlsKeyNamesGiveTheKeysTheShippedTableWouldName) {
    const struct {
        const char* name;
        std::optional<ActionKey> key;
    } cases[] = {
        {"H", ActionKey{LetterKey('H')}},
        {"h", ActionKey{LetterKey('H')}},
        {"7", ActionKey{vk0 + 7}},
        {"Left", ActionKey{vkLeft}},
        {"Down", ActionKey{vkDown}},
        {"Keypad 4", ActionKey{NumpadKey(4)}},
        {"Keypad 0", ActionKey{NumpadKey(0)}},
        {"Return", ActionKey{vkReturn}},  // either Enter key, as the shipped X or Enter
        {"Space", ActionKey{vkSpace}},
        {"Pause", ActionKey{vkPause}},
        {"F11", ActionKey{FunctionKey(11)}},
        {"F13", ActionKey{FunctionKey(13)}},
        {"Alt+Return", ActionKey{vkReturn, true}},
        {"alt+m", ActionKey{LetterKey('M'), true}},
        {"Keypad Enter", ActionKey{Platform(SDLK_KP_ENTER)}},
        {";", ActionKey{Platform(SDLK_SEMICOLON)}},
        {"Escape", ActionKey{vkEscape}},
        {"Tab", ActionKey{Platform(SDLK_TAB)}},
        {"Nope", std::nullopt},
        {"", std::nullopt},
        {"Alt+", std::nullopt},
        {"Alt+Nope", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyFromName(c.name), c.key);
    }
}

// A label can differ from the name KeyFromName takes: vkEscape reads "Esc" though it parses from
// "Escape", and Return with Alt reads "Alt+Enter". Platform keys read as ";" and "Tab", as they
// were named.
TEST_F(SdlVirtualKeysTest, KeysAreLabelledAsAPlayerReadsThem) {
    const struct {
        ActionKey key;
        const char* label;
    } cases[] = {
        {{LetterKey('P')}, "P"},
        {{vkEscape}, "Esc"},
        {{vkPause}, "Pause"},
        {{vkReturn, true}, "Alt+Enter"},
        {{NumpadKey(4)}, "Keypad 4"},
        {{FunctionKey(13)}, "F13"},
        {{vk0 + 7}, "7"},
        {{Platform(SDLK_TAB)}, "Tab"},
        {{Platform(SDLK_SEMICOLON)}, ";"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyLabel(c.key), c.label);
}

// A name the settings file gets wrong is said with the one most likely meant.
TEST(SdlKeyNamesTest, ANameNotKnownFindsTheClosestKnownOne) {
    // No fixture here, so the suggestion comes from the names alone, not SDL's video state. Case
    // is ignored ("esc"), and a missing space or letter or two swapped letters are forgiven. An
    // "Alt+" prefix is kept in the suggestion. A name far from every known one, or an empty name,
    // gives nullopt.
    const struct {
        const char* name;
        std::optional<std::string> closest;
    } cases[] = {
        {"Esc", "Escape"},       {"esc", "Escape"},
        {"Lft", "Left"},         {"Spce", "Space"},
        {"Keypad4", "Keypad 4"}, {"Alt+Retrun", "Alt+Return"},
        {"PgUp", "PageUp"},      {"Qwertyuiop", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClosestKeyName(c.name), c.closest);
    }
}

// The physical keys a player's own keys hold states with: a remapped key moves, the key it
// took over from does not.
TEST_F(SdlVirtualKeysTest, ARemappedKeyHoldsItsMove) {
    // Starts from the shipped bindings and replaces only the left move and clockwise rotation, so
    // every other action keeps its shipped keys.
    KeyBindings own = ShippedKeyBindings();
    // Two keys for one move: A and keypad 7 must each hold Left. The dereferences assume each name
    // parses.
    own.keys[kaLeft] = {*KeyFromName("A"), *KeyFromName("Keypad 7")};
    own.keys[kaClockwise] = {*KeyFromName("Right Shift")};
    // Assigns() gives the key lists StatesFromKeys reads; it is built once and shared by every
    // call of statesOf.
    const KeyLists lists = own.Assigns();
    // Stands in for a keyboard snapshot. StatesFromKeys asks whether a virtual key code is down,
    // and the answer is yes when any scancode ScancodesOfKey gives for that code is among those
    // listed. Return therefore counts as down through any of its three scancodes.
    const auto statesOf = [&](std::initializer_list<SDL_Scancode> pressed) {
        return StatesFromKeys(lists, [&](uint32_t code) {
            const auto codes = ScancodesOfKey(code);
            return std::any_of(codes.begin(), codes.end(), [&](SDL_Scancode s) {
                return std::find(pressed.begin(), pressed.end(), s) != pressed.end();
            });
        });
    };
    // The expected results: stLeft for the move, stButton2 for the clockwise rotation.
    InputStates left, clockwise;
    left.Set(stLeft);
    clockwise.Set(stButton2);
    EXPECT_EQ(statesOf({SDL_SCANCODE_A}), left);
    EXPECT_EQ(statesOf({SDL_SCANCODE_KP_7}), left);
    EXPECT_EQ(statesOf({SDL_SCANCODE_RSHIFT}), clockwise);
    // None of H, the Left arrow or Return gives any state, so after the reassignment none of them
    // still holds a move, whatever the shipped bindings gave them.
    EXPECT_EQ(statesOf({SDL_SCANCODE_H, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN}), InputStates{});
}

// Mute, pause and full screen act as their key goes down, with Alt or without as bound, and a
// key bound to several switches sets off each of them.
TEST_F(SdlVirtualKeysTest, TheSwitchesActOnTheirKeysPress) {
    // Keys are appended to the switches' shipped lists, so the shipped keys still work alongside
    // F9, F10 and Right Alt. F10 is deliberately on two lists.
    KeyBindings own = ShippedKeyBindings();
    own.keys[kaMute].push_back(*KeyFromName("F9"));
    own.keys[kaMute].push_back(*KeyFromName("F10"));
    own.keys[kaPause].push_back(*KeyFromName("F10"));
    own.keys[kaPause].push_back(*KeyFromName("Right Alt"));
    // Only PressedSwitches is exercised, fed with hand-built events, so nothing else of SdlInput
    // is needed here.
    SdlInput input(own, nullptr);
    // Builds a key-down event as SDL would send it. sym comes from the scancode through the
    // current layout (US under the dummy driver), so name-based bindings match. mod carries the
    // held modifiers, and a nonzero repeat marks auto-repeat.
    const auto press = [&](SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_KeyboardEvent key{};
        key.type = SDL_KEYDOWN;
        key.repeat = repeat;
        key.keysym.scancode = code;
        key.keysym.sym = SDL_GetKeyFromScancode(code);
        key.keysym.mod = mod;
        return input.PressedSwitches(key);
    };
    // SwitchSet is indexed by KeyAction; the expected set has one bit for each switch that should
    // fire.
    const auto set = [](std::initializer_list<KeyAction> actions) {
        SwitchSet s;
        for (const KeyAction a : actions)
            s.set(a);
        return s;
    };
    // Alt must match exactly. Enter needs Alt on either side for full screen and is no switch
    // without it. M with Alt is not Mute. Right Alt bound alone fires only when no other Alt is
    // held. A repeating key and a move's key fire nothing.
    const struct {
        SDL_Scancode code;
        Uint16 mod;
        Uint8 repeat;
        SwitchSet switches;
        const char* what;
    } cases[] = {
        {SDL_SCANCODE_M, KMOD_NONE, 0, set({kaMute}), "M"},
        {SDL_SCANCODE_F9, KMOD_NONE, 0, set({kaMute}), "a key added"},
        {SDL_SCANCODE_F10, KMOD_NONE, 0, set({kaMute, kaPause}), "one key, two switches"},
        {SDL_SCANCODE_P, KMOD_NONE, 0, set({kaPause}), "P"},
        {SDL_SCANCODE_PAUSE, KMOD_NONE, 0, set({kaPause}), "Pause"},
        {SDL_SCANCODE_RETURN, KMOD_LALT, 0, set({kaFullScreen}), "Alt+Enter"},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0, set({kaFullScreen}), "Alt+keypad Enter"},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0, {}, "Enter alone is button 2"},
        {SDL_SCANCODE_M, KMOD_LALT, 0, {}, "M bound without Alt"},
        {SDL_SCANCODE_RALT, KMOD_RALT, 0, set({kaPause}), "an Alt key bound alone"},
        {SDL_SCANCODE_RALT, KMOD_LALT | KMOD_RALT, 0, {}, "that Alt key, with the other held"},
        {SDL_SCANCODE_P, KMOD_NONE, 1, {}, "a key repeating"},
        {SDL_SCANCODE_Z, KMOD_NONE, 0, {}, "a move's key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(press(c.code, c.mod, c.repeat), c.switches);
    }
}

}  // namespace
}  // namespace quarnel
