#pragma once

#include <string>
#include <vector>

#include "platform/devices/Watching.h"
#include "platform/input/KeyBindings.h"

namespace quarnel {

// A key of a watch and what it asks.
struct WatchKey {
    ActionKey key;
    WatchCommand command;
};

// The keys a watch takes, none of them one the player has bound (to anything, Alt or not) or
// the game keeps for itself: for each command, the first of its keys that is free. "[" and "]"
// slower and faster ("-" and "=", or the keypad's - and +); "," and "." a tick back and on
// (keypad 1 and 3); Home and End the first and last ticks (keypad 7 and 9); Page Up and Page
// Down ten seconds back and on; T to play from here (Insert); N to play these pieces
// (Delete). Play and pause are the player's pause keys.
std::vector<WatchKey> ChooseWatchKeys(const KeyBindings& bindings);

// The keys as the note over a watch standing still names them.
std::string WatchKeysInWords(const std::vector<WatchKey>& keys, const KeyBindings& bindings);

}  // namespace quarnel
