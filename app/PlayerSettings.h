#pragma once

#include <cstdio>

#include "app/CommandLine.h"
#include "platform/input/KeyBindings.h"

namespace quarnel {

// What the player's settings file gives the live game: the options the command line starts
// from, and the keys.
struct PlayerSettings {
    CommandLine options;
    KeyBindings keys = ShippedKeyBindings();
};

// Reads the settings file, if there is one, saying on `err` each thing of it that is skipped,
// as "quarnel: FILE:LINE: what". Whatever is wrong with it, the game starts: with what could be
// understood, and the defaults for the rest.
PlayerSettings ReadPlayerSettings(std::FILE* err);

}  // namespace quarnel
