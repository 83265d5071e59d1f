#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// The --data-dir value that stands for the player's XDG data directory. A directory of that
// name is given as ./xdg.
inline constexpr std::string_view XdgDataDirectoryWord = "xdg";

// The directory --data-dir names: `given` as it is, or for "xdg" $XDG_DATA_HOME/quarnel, where
// an unset, empty or relative XDG_DATA_HOME means $HOME/.local/share. Empty when neither
// variable helps; `error` then says why. The variables' values, null when unset.
std::optional<std::filesystem::path> DataDirectoryPath(std::string_view given,
                                                       const char* xdgDataHome, const char* home,
                                                       std::string& error);

// Makes `dir` with mode 0700 where it is missing, parents included, and makes it the current
// directory. On failure returns false with `error` naming the directory and the reason.
bool MakeAndEnterDirectory(const std::filesystem::path& dir, std::string& error);

// Both of the above, with the process's environment, falling back on the password database's
// home directory when HOME is unset.
bool EnterDataDirectory(std::string_view given, std::string& error);

}  // namespace quarnel
