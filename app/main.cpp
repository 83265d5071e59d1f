/*
 * Runs the program in one of several modes chosen by the command line. The arguments are parsed
 * into options, and `given` is filled as well and passed on with the player's settings. Help,
 * version and the kept-games listing print and return at once. A headless run is started before
 * the settings file is read. Share and live runs get the command-line options merged with the
 * settings' options. Exit status is 2 for a bad command line or data directory, 1 when the games
 * cannot be listed, and 0 for help, version and the listing.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/LiveRun.h"
#include "app/PlayerSettings.h"
#include "app/ShareRun.h"
#include "base/Report.h"
#include "platform/os/ProgramStart.h"
#include "replay/KeptGames.h"
#include "score/DataDirectory.h"
#include "score/HighScoreFile.h"
#include "score/PlayerBest.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
    using namespace quarnel;
    ConnectStandardStreams();
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    GivenOptions given;
    const auto parsed = ParseCommandLine(args, {}, &given);
    if (!parsed) {
        Report(stderr, parsed.error());
        std::fputs("Try 'quarnel --help' for more information.\n", stderr);
        return 2;
    }
    const CommandLine& options = *parsed;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    // The data directory is entered before any mode runs, so everything after it works from there.
    if (options.dataDir) {
        if (const auto entered = EnterDataDirectory(*options.dataDir); !entered) {
            Report(stderr, entered.error());
            return 2;
        }
    }
    if (options.games) {
        const auto games = ListKeptGames(KeptGamesFolderName);
        if (!games) {
            Report(stderr, games.error());
            return 1;
        }
        std::fputs(KeptGamesListing(*games, KeptGamesFolderName).c_str(), stdout);
        return 0;
    }
    // A trace must not depend on a player's settings: they are for the live game alone.
    if (options.headless) return RunHeadless(options, HighScoreFileName, stderr);
    const PlayerSettings settings = ReadPlayerSettings(SettingsFilePath(), stderr);
    // The page a link opens is the player's own choice.
    if (options.share)
        return RunShare(WithSettings(options, given, settings.options), stdout, stderr);
    // The player's own best is kept with the best score, where the player's games are kept.
    const auto bestFile =
        options.dataDir ? std::optional<std::filesystem::path>(PlayerBestFileName) : std::nullopt;
    const auto gamesFolder =
        options.dataDir ? std::optional<std::filesystem::path>(KeptGamesFolderName) : std::nullopt;
    return RunLive(WithSettings(options, given, settings.options), settings, HighScoreFileName,
                   bestFile, gamesFolder, stderr);
}
