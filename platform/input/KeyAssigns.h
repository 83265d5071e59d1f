#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/devices/InputStates.h"

namespace quarnel {

// For each input state, up to three key codes that hold it; 0 is no key.
using KeyAssigns = std::array<std::array<uint32_t, 3>, InputStateCount>;

// For each input state, any number of keys: the table as the player's own keys make it.
using KeyLists = std::array<std::vector<uint32_t>, InputStateCount>;

inline KeyLists ListsOf(const KeyAssigns& assigns) {
    KeyLists lists;
    for (int s = 0; s < InputStateCount; ++s)
        for (uint32_t key : assigns[s])
            if (key != 0) lists[s].push_back(key);
    return lists;
}

// The states held from the keyboard: a state is held when any of its keys is.
template <typename Assigns, typename KeyHeld>
InputStates StatesFromKeys(const Assigns& assigns, KeyHeld&& held) {
    InputStates states;
    for (int s = 0; s < InputStateCount; ++s)
        for (uint32_t key : assigns[s])
            if (key != 0 && held(key)) {
                states.Set(static_cast<InputState>(s));
                break;
            }
    return states;
}

}  // namespace quarnel
