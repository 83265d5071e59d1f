#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/KeyAssigns.h"
#include "platform/input/VirtualKeys.h"

namespace quarnel {

// Kept: "Keys that do nothing: X as button 3, Up, F2" (docs/fidelity.md)
// The keys of each input state, as the game ships them. X holds both button 2 and button 3;
// Up, button 3 and button 9 are bound but no phase reads them.
inline constexpr KeyAssigns KeyboardAssigns = [] {
    KeyAssigns a{};
    a[stUp] = {LetterKey('K'), vkUp, NumpadKey(8)};
    a[stDown] = {LetterKey('J'), vkDown, NumpadKey(2)};
    a[stLeft] = {LetterKey('H'), vkLeft, NumpadKey(4)};
    a[stRight] = {LetterKey('L'), vkRight, NumpadKey(6)};
    a[stButton1] = {LetterKey('Z'), vkSpace, vkNone};
    a[stButton2] = {LetterKey('X'), vkReturn, vkNone};
    a[stButton3] = {LetterKey('X'), vkNone, vkNone};
    a[stButton9] = {FunctionKey(2), vkNone, vkNone};
    return a;
}();

// What a player can give keys of their own: the five moves, held, and three switches, which
// act as their key goes down.
enum KeyAction : uint8_t {
    kaLeft,
    kaRight,
    kaDown,
    kaAnticlockwise,
    kaClockwise,
    kaMute,
    kaPause,
    kaFullScreen,
};
inline constexpr int KeyActionCount = 8;
// Actions by their number; the switches one key press sets off.
using SwitchSet = std::bitset<KeyActionCount>;

// "left", "right", "down", "anticlockwise", "clockwise", "mute", "pause", "fullscreen".
std::string_view KeyActionName(KeyAction action);
std::optional<KeyAction> KeyActionFromName(std::string_view name);
// The moves are held states, read at each tick; the others act on the key's press.
constexpr bool IsHeldAction(KeyAction action) {
    return action <= kaClockwise;
}

// A key of the table's codes, alone or together with Alt.
struct ActionKey {
    uint32_t code = vkNone;
    bool alt = false;

    bool operator==(const ActionKey&) const = default;
};

// The keys of each action; any number each, and a key may serve several actions.
struct KeyBindings {
    std::array<std::vector<ActionKey>, KeyActionCount> keys;

    // The held states these keys give. Up, button 3 and button 9 are no one's to rebind and
    // keep their shipped keys, so that a recording holds what it always held for them.
    KeyLists Assigns() const;

    bool operator==(const KeyBindings&) const = default;
};

// The shipped keys: those of KeyboardAssigns, and M to mute, P, Escape or Pause to pause and
// Alt+Enter for full screen.
KeyBindings ShippedKeyBindings();

}  // namespace quarnel
