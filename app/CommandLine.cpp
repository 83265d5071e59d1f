/*
 * Turns the program's arguments into a CommandLine and lays settings-file values under it. Parse
 * walks the arguments once and looks each name up in the options table. It takes the value inline,
 * from the next argument, or as empty, checks it against the table's choices, and hands it to
 * StoreOption, which is the only place fields are written. A bitset records which options were
 * named, and after the walk Parse checks the table's mode and needs rules against it. WithSettings
 * uses the same StoreOption for settings values, so both sources set a field the same way.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/Today.h"
#include "platform/os/Directories.h"
#include "replay/DayGame.h"

namespace quarnel {
namespace {

// Plain ASCII digits, no sign, no blanks.
template <typename Int>
bool ParseDigits(const std::string& text, Int& value) {
    // Empty text and any non-digit are turned away here, so a sign, blank or "0x" never reaches
    // from_chars; for a signed Int such as speed, from_chars would otherwise take a leading minus.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // ec catches a number too big for Int, e.g. "4294967296" for a uint32_t is out of range; the
    // end check makes sure every character was read.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The synopsis and option list come from the options table, so the help follows the table; the
// settings file's place is added in.
std::string UsageText() {
    return std::string(OptionSynopsis) +
           "\n"
           "Plays Quarnel full screen. With --headless, plays a recorded game without a\n"
           "window, sound or waiting, and can write one line of game state per tick.\n"
           "\n" +
           std::string(OptionList) +
           "\n"
           "The best score is read from and written to score.atb in the current directory.\n"
           "On a game controller, Back and Start held together for a second close the game.\n"
           "P, Esc or Pause pauses the game. The live game reads the player's settings and\n"
           "keys from " +
           std::string(SettingsFileHelp()) +
           ";\n"
           "the options given here win over it. See quarnel(6).\n";
}

std::string VersionText() {
    return "quarnel " QUARNEL_VERSION
           "\n"
           "Copyright (C) 2026 The Quarnel developers\n"
           "License MIT <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// Sets what the option means in `out`; the value is already known to be one of its choices.
// A flag's value is "true", or "false" from the settings file. False, with `error` naming the
// option as `name`, for a value it cannot take.
bool StoreOption(OptionId id, const std::string& value, const std::string& name, CommandLine& out,
                 std::string& error) {
    // Any value other than the exact text "false" counts as on.
    const bool on = value != "false";
    switch (id) {
        case oiHelp:
            out.help = on;
            break;
        case oiVersion:
            out.version = on;
            break;
        case oiHeadless:
            out.headless = on;
            break;
        case oiTraceDraws:
            out.traceDraws = on;
            break;
        case oiMarks:
            out.marks = on;
            break;
        case oiWindow:
            out.window = on;
            break;
        case oiMute:
            out.mute = on;
            break;
        case oiShortTaps:
            out.shortTaps = on;
            break;
        case oiWatch:
            out.watch = on;
            break;
        case oiSpeed:
            // One of the table's choices, each a small number; a speed is a watch's.
            (void)ParseDigits(value, out.speed);
            // A speed turns watching on, whether it comes from the arguments or from the settings
            // file.
            out.watch = true;
            break;
        case oiGames:
            out.games = on;
            break;
        case oiScale:
            // Any choice other than "integer" means fit.
            out.scale = value == "integer" ? ssInteger : ssFit;
            break;
        case oiReplay:
            out.replay = value;
            break;
        case oiTrace:
            out.trace = value;
            break;
        case oiRecord:
            out.record = value;
            break;
        case oiTickLog:
            out.tickLog = value;
            break;
        case oiDataDir:
            if (value.empty())
                error = "'" + name + "' needs a directory name, or xdg";
            else
                out.dataDir = value;
            break;
        case oiFrames:
            if (value.empty())
                error = "'" + name + "' needs a directory name";
            else
                out.frames = value;
            break;
        case oiSeed: {
            uint32_t seed = 0;
            if (!ParseDigits(value, seed))
                error = "'" + name + "' takes a number from 0 to 4294967295, not '" + value + "'";
            else
                out.seed = seed;
            break;
        }
        case oiDaily: {
            // An empty value, as a bare --daily gives, means today's day in UTC.
            const std::string day = value.empty() ? TodayUtc() : value;
            if (!ParseDay(day)) {
                error =
                    "'" + name + "' takes a day of the calendar as YYYY-MM-DD, not '" + value + "'";
            } else {
                out.day = day;
                // The day also sets the seed, which is why Parse refuses --daily together with
                // --seed.
                out.seed = DaySeed(day);
            }
            break;
        }
        case oiShare:
            out.share = value;
            break;
        case oiPageUrl:
            out.pageUrl = value;
            break;
        case oiTicks: {
            uint64_t ticks = 0;
            if (!ParseDigits(value, ticks))
                error = "'" + name + "' takes a whole number of ticks, not '" + value + "'";
            else
                out.ticks = ticks;
            break;
        }
        // OptionCount is the table's size, not an option; it is listed so the switch names every
        // enumerator.
        case OptionCount:
            break;
    }
    // Success is judged only by `error` being empty, so callers must pass in an empty string.
    return error.empty();
}

// One walk over the arguments, each looked up in the table; then what the table says must
// hold together.
bool Parse(const std::vector<std::string>& args, CommandLine& out, GivenOptions& given,
           std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split at the first '=': "--seed=5" gives the name
        // "--seed" and the inline value "5". Any other argument keeps its whole text as its name.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const auto id = OptionNamed(name);
        if (!id) {
            error = "unknown argument '" + args[i] + "'";
            return false;
        }
        const Option& option = OptionOf(*id);
        // A flag's value stays "true"; an option that takes a value replaces it below.
        std::string value = "true";
        if (!option.TakesValue()) {
            if (inlineValue) {
                error = "'" + name + "' takes no value";
                return false;
            }
        } else {
            // Only options that take values are refused when repeated; a repeated flag just sets
            // its field again.
            if (given[*id]) {
                error = "'" + name + "' is given twice";
                return false;
            }
            if (inlineValue) {
                value = *inlineValue;
            } else if (option.ValueOptional()) {
                // The next argument is taken only when it does not start with '-', so "--daily
                // --seed 3" gives --daily an empty value instead of swallowing "--seed".
                value = i + 1 < args.size() && !args[i + 1].starts_with('-') ? args[++i] : "";
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = "'" + name + "' needs a value";
                return false;
            }
            if (!IsChoice(option, value)) {
                error = "'" + name + "' takes ";
                error += ChoicesText(option, "") + ", not '" + value + "'";
                return false;
            }
        }
        if (!StoreOption(*id, value, name, out, error)) return false;
        // The option counts as given only once it has been stored without error.
        given.set(*id);
    }
    // --help and --version skip every check below, so they work next to any other arguments.
    if (out.help || out.version) return true;
    if (given[oiDaily] && given[oiSeed]) {
        error = "'--daily' and '--seed' both choose the seed: give one";
        return false;
    }
    // --share skips both the mode check and the needs check.
    if (out.share) return true;
    for (const Option& option : Options) {
        // What is given with an option taken alone says below what it needs.
        if (!given[option.id] || option.modes == omALONE) continue;
        const std::string named = "'" + std::string(option.flag) + "' ";
        if (out.headless && !(option.modes & omHEADLESS)) {
            error = named + "is for the live game, not '--headless'";
            return false;
        }
        if (!out.headless && !(option.modes & omLIVE)) {
            error = named + "needs '--headless'";
            return false;
        }
    }
    for (const Option& option : Options) {
        if (!given[option.id] || option.needs.empty()) continue;
        // The needs text is looked up and dereferenced unchecked, so it must name an option the
        // table knows.
        const Option& needed = OptionOf(*OptionNamed(option.needs));
        if (!given[needed.id]) {
            error = "'" + std::string(option.flag) + "' needs '" + std::string(needed.flag) + " " +
                    std::string(needed.argument) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// Parse works on a copy of `defaults`. `given` is written only on success, so a failed parse
// leaves the caller's bitset as it was.
Expected<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args,
                                                    const CommandLine& defaults,
                                                    GivenOptions* given) {
    CommandLine options = defaults;
    GivenOptions named;
    std::string error;
    if (!Parse(args, options, named, error)) return Unexpected(error);
    if (given) *given = named;
    return options;
}

// A settings value is used only when it is present, was not named on the command line, and is one
// of the option's choices.
CommandLine WithSettings(CommandLine options, const GivenOptions& given,
                         const OptionValues& settings) {
    for (const Option& option : Options) {
        const auto& value = settings[option.id];
        // A fresh error string for each option: StoreOption's errors are dropped, and a value it
        // refuses, such as an empty data directory, leaves the field untouched.
        std::string unused;
        if (value && !given[option.id] && IsChoice(option, *value))
            StoreOption(option.id, *value, std::string(option.flag), options, unused);
    }
    return options;
}

}  // namespace quarnel
