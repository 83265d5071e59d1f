/*
 * Names the key actions for the settings file and builds the held-state key table from a player's
 * bindings. States that no move covers keep their shipped keys. ShippedKeyBindings takes the move
 * keys from KeyboardAssigns, so the two agree.
 */
#include "platform/input/KeyBindings.h"

namespace quarnel {
namespace {

// Indexed by KeyAction, so the order must follow the enum's.
constexpr std::array<std::string_view, KeyActionCount> ActionNames = {
    "left", "right", "down", "anticlockwise", "clockwise", "mute", "pause", "fullscreen"};

// The state each move holds.
constexpr std::array<InputState, kaClockwise + 1> MoveStates = {stLeft, stRight, stDown, stButton1,
                                                                stButton2};

}  // namespace

std::string_view KeyActionName(KeyAction action) {
    // A number past the last action gives an empty name instead of reading past the array.
    return action < KeyActionCount ? ActionNames[action] : std::string_view();
}

std::optional<KeyAction> KeyActionFromName(std::string_view name) {
    for (int a = 0; a < KeyActionCount; ++a)
        if (ActionNames[a] == name) return static_cast<KeyAction>(a);
    return std::nullopt;
}

KeyLists KeyBindings::Assigns() const {
    KeyLists lists = ListsOf(KeyboardAssigns);
    // Only the five moves replace their states' shipped keys, and a move bound to nothing leaves
    // its state with no key. Keys that need Alt are left out, since the table holds bare codes
    // only.
    for (int a = 0; a <= kaClockwise; ++a) {
        std::vector<uint32_t>& list = lists[MoveStates[a]];
        list.clear();
        for (const ActionKey& key : keys[a])
            if (!key.alt && key.code != vkNone) list.push_back(key.code);
    }
    return lists;
}

KeyBindings ShippedKeyBindings() {
    KeyBindings b;
    for (int a = 0; a <= kaClockwise; ++a)
        for (uint32_t code : KeyboardAssigns[MoveStates[a]])
            if (code != vkNone) b.keys[a].push_back({code});
    b.keys[kaMute] = {{LetterKey('M')}};
    // Named on the pause screen in this order: the first two are the ones said.
    b.keys[kaPause] = {{LetterKey('P')}, {vkEscape}, {vkPause}};
    b.keys[kaFullScreen] = {{vkReturn, true}};
    return b;
}

}  // namespace quarnel
