#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyBindings.h"
#include "settings/Options.h"

namespace quarnel {

// A key as the settings file names it, with the line it is on, for a message about it.
struct KeyName {
    std::string name;
    int line = 0;

    bool operator==(const KeyName&) const = default;
};

// What the player's settings file asks for; what it leaves out is left to the command line
// and the defaults.
struct Settings {
    // The value of each option the file sets by its key (settings/Options.json), in the form
    // its flag takes: "true" or "false" for a flag, one of its choices for the others.
    std::array<std::optional<std::string>, OptionCount> options;
    // The keys of each action the file names; an action it leaves out keeps its shipped keys.
    std::array<std::optional<std::vector<KeyName>>, KeyActionCount> keys;

    bool operator==(const Settings&) const = default;
};

// Something in the settings file that is skipped, and why; line 0 is the file as a whole.
struct SettingsProblem {
    int line = 0;
    std::string what;

    bool operator==(const SettingsProblem&) const = default;
};

// The problems as the player is told them, in the order of their lines: "FILE:LINE: what".
std::vector<std::string> DescribeProblems(std::string_view file,
                                          std::vector<SettingsProblem> problems);

// The settings read from `text`. What cannot be understood is skipped, and added to `skipped`;
// everything else is kept.
Settings ParseSettings(std::string_view text, std::vector<SettingsProblem>& skipped);

// The settings file: $XDG_CONFIG_HOME/quarnel/quarnel.toml, else ~/.config/quarnel/quarnel.toml
// (the user's application data folder on Windows); nothing where no such place is known.
std::optional<std::filesystem::path> SettingsFilePath();

// Reads and parses `file`. A file that is not there is no settings at all; one that cannot be
// read is said in `skipped`, and gives none.
Settings LoadSettings(const std::filesystem::path& file, std::vector<SettingsProblem>& skipped);

}  // namespace quarnel
