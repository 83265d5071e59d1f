#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/Expected.h"

namespace quarnel {

// The --data-dir value that stands for the player's XDG data directory. A directory of that
// name is given as ./xdg.
inline constexpr std::string_view XdgDataDirectoryWord = "xdg";

// The directory --data-dir names: `given` as it is, or for "xdg" $XDG_DATA_HOME/quarnel, where
// an unset, empty or relative XDG_DATA_HOME means $HOME/.local/share. Empty when neither
// variable helps. The variables' values, null when unset.
Expected<std::filesystem::path, std::string> DataDirectoryPath(std::string_view given,
                                                               const char* xdgDataHome,
                                                               const char* home);

// Makes `dir` with mode 0700 where it is missing, parents included, and makes it the current
// directory. The error names the directory and the reason.
Expected<void, std::string> MakeAndEnterDirectory(const std::filesystem::path& dir);

// Both of the above, with the process's environment, falling back on the password database's
// home directory when HOME is unset.
Expected<void, std::string> EnterDataDirectory(std::string_view given);

}  // namespace quarnel
