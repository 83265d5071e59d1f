#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "settings/Options.h"

namespace quarnel {

// How the 640 x 480 picture is fitted to the window or the screen.
enum ScreenScale : uint8_t {
    ssFit,      // as large as fits, aspect kept
    ssInteger,  // the largest whole multiple that fits, for even pixels
};

struct CommandLine {
    bool help = false;
    bool version = false;
    // The directory to work in, entered before anything else: "xdg" names the XDG one.
    std::optional<std::string> dataDir;
    bool headless = false;
    std::optional<std::string> replay;
    std::optional<uint32_t> seed;
    // The day of a day's game, "YYYY-MM-DD", whose seed `seed` then is.
    std::optional<std::string> day;
    std::optional<uint64_t> ticks;
    std::optional<std::string> trace;  // "-" for standard output
    bool traceDraws = false;
    bool marks = false;
    std::optional<std::string> frames;  // directory for one picture per tick
    // The replay file whose game link to print, for the page at `pageUrl`.
    std::optional<std::string> share;
    std::optional<std::string> pageUrl;
    // The live game only.
    bool window = false;
    ScreenScale scale = ssFit;
    std::optional<std::string> record;
    // The replay watched rather than taken over, at this many ticks a tick to begin with.
    bool watch = false;
    int speed = 1;
    // List the kept games and exit.
    bool games = false;
    std::optional<std::string> tickLog;
    bool mute = false;
    // A press let go before the tick that reads it counts in that tick.
    bool shortTaps = true;

    bool operator==(const CommandLine&) const = default;
};

// The options the arguments name.
using GivenOptions = std::bitset<OptionCount>;
// An option's value as the settings file gives it, in the form its flag takes ("true" or
// "false" for a flag); nothing where the file leaves it out.
using OptionValues = std::array<std::optional<std::string>, OptionCount>;

// Accepts "--name value" and "--name=value"; a usage error says which argument is wrong. What
// the arguments leave out is as in `defaults`; `given`, if asked for, says what they name.
Expected<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args,
                                                    const CommandLine& defaults = {},
                                                    GivenOptions* given = nullptr);

// `options` with each value of the settings that the arguments left out: what the command
// line says wins.
CommandLine WithSettings(CommandLine options, const GivenOptions& given,
                         const OptionValues& settings);

std::string UsageText();
// What --version prints: name and version, copyright and licence.
std::string VersionText();

}  // namespace quarnel
