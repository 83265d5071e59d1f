#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/PlayerSettings.h"

namespace quarnel {

// The game on screen, with keyboard, joystick and sound, until the player closes it.
// Returns the exit status: 0 after a normal close, 1 when the display or a device failed
// or a recording was lost, 2 for a replay or record file that cannot be used. The player's
// keys and the rest of `settings` but its options, which `options` already holds; the player's
// own best kept in `bestFile`, or for this run only without one; the games played to their end
// kept in `gamesFolder`, or by the page around the game, or not at all.
int RunLive(const CommandLine& options, const PlayerSettings& settings,
            const std::filesystem::path& highScoreFile,
            const std::optional<std::filesystem::path>& bestFile,
            const std::optional<std::filesystem::path>& gamesFolder, std::FILE* err);

}  // namespace quarnel
