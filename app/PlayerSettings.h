#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/input/KeyBindings.h"
#include "settings/Settings.h"

namespace quarnel {

// What the player's settings file gives the live game: the options the command line leaves
// out (WithSettings), and the keys.
struct PlayerSettings {
    OptionValues options;
    KeyBindings keys = ShippedKeyBindings();
    // What of the file was skipped, in the order of its lines, for the game to say as well as
    // standard error; and the file's name.
    std::vector<SettingsProblem> skipped;
    std::string fileName;
};

// Reads the settings file `file` (SettingsFilePath(): nothing where there is no such place),
// if there is one, saying on `err` each thing of it that is skipped, as
// "quarnel: FILE:LINE: what". Whatever is wrong with it, the game starts: with what could be
// understood, and the defaults for the rest.
PlayerSettings ReadPlayerSettings(const std::optional<std::filesystem::path>& file, std::FILE* err);

}  // namespace quarnel
