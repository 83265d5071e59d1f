#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/os/SystemError.h"

namespace quarnel {

// Makes one directory, private to the user (0700). One there already is left as it is, and so
// is anything else of that name: entering it says what is wrong.
Expected<void, SystemError> MakeDirectory(const std::filesystem::path& dir);

struct MakeDirectoriesError {
    std::filesystem::path part;  // the first one that could not be made
    SystemError system;
};

// MakeDirectory for each part of `dir` in turn, from the first.
Expected<void, MakeDirectoriesError> MakeDirectories(const std::filesystem::path& dir);

// Makes `dir` the current directory.
Expected<void, SystemError> EnterDirectory(const std::filesystem::path& dir);

// The user's home directory: HOME, or where that is unset or empty the one the password
// database has for the user. Nothing when neither has one.
std::optional<std::string> HomeDirectory();

// Where the user's programs keep their settings, each in a folder of its own: on POSIX systems
// $XDG_CONFIG_HOME, else ~/.config (a relative XDG_CONFIG_HOME is ignored, as XDG asks); on
// Windows the user's application data folder. Nothing when no such place is known.
std::optional<std::filesystem::path> SettingsDirectory();

// Where the system keeps the game's data for the user when it has a place of its own for
// programs' data (Windows: Quarnel in the roaming application data folder); nothing where the
// XDG rules say instead.
std::optional<std::filesystem::path> SystemDataHome();

// How the help names the settings file on this system.
std::string_view SettingsFileHelp();

}  // namespace quarnel
