#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "app/CommandLine.h"
#include "app/PlayerSettings.h"

namespace quarnel {

// Where the player can save other settings while the game runs (a page's dialog), `read`
// reads them again: the options as the command line and they together give them, and the
// rest; the keys, the marks, the scale and short taps then apply at once.
struct RereadSettings {
    std::function<std::pair<CommandLine, PlayerSettings>()> read;
};

// The game on screen, with keyboard, joystick and sound, until the player closes it.
// Returns the exit status: 0 after a normal close, 1 when the display or a device failed
// or a recording was lost, 2 for a replay or record file that cannot be used. The player's
// keys and the rest of `settings` but its options, which `options` already holds; the player's
// own best kept in `bestFile`, or for this run only without one; the games played to their end
// kept in `gamesFolder`, or by the page around the game, or not at all.
int RunLive(const CommandLine& options, const PlayerSettings& settings,
            const std::filesystem::path& highScoreFile,
            const std::optional<std::filesystem::path>& bestFile,
            const std::optional<std::filesystem::path>& gamesFolder, std::FILE* err,
            const RereadSettings& reread = {});

}  // namespace quarnel
