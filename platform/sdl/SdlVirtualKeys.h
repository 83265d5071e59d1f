#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyBindings.h"

namespace quarnel {

// The physical keys that a key code of the assignment table stands for, in the current
// keyboard layout: letters and digits go by the key that bears them, the numeric keypad by
// position whatever the Num Lock state, Enter by both Enter keys. Unknown codes give none.
std::vector<SDL_Scancode> ScancodesOfKey(uint32_t virtualKey);

// A key by SDL's name for it ("H", "Left", "Keypad 4", "Return", "F11"; any case), or by
// "Alt+" and such a name; nothing for a name SDL does not know. Keys the table has codes for
// get those, so that "Return" is either Enter key and "Keypad 4" works whatever Num Lock says,
// as the shipped keys do; any other key is the one that bears its name in the layout.
std::optional<ActionKey> KeyFromName(std::string_view name);

// The key as a player reads it on the screen: "P", "Esc", "Keypad 4", "Alt+Enter".
std::string KeyLabel(const ActionKey& key);
// The key name that a name SDL does not know was most likely meant as ("Esc": "Escape"), "Alt+"
// kept: one the name begins, else one a letter or two away; nothing if none is near.
std::optional<std::string> ClosestKeyName(std::string_view name);
// What is wrong with a key name, as the player is told it ("no key is called 'Esc' (perhaps
// 'Escape'?)"); nothing for a name KeyFromName takes.
std::optional<std::string> KeyNameProblem(std::string_view name);

}  // namespace quarnel
