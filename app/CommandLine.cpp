#include "app/CommandLine.h"

#include <charconv>

#include "platform/os/Directories.h"

namespace quarnel {
namespace {

// Plain ASCII digits, no sign, no blanks.
template <typename Int>
bool ParseDigits(const std::string& text, Int& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string UsageText() {
    return "Usage: quarnel [--window] [--scale fit|integer] [--seed N] [--replay FILE]\n"
           "               [--record FILE] [--tick-log FILE] [--data-dir DIR|xdg] [--marks]\n"
           "               [--mute]\n"
           "       quarnel --headless --replay FILE [--seed N] [--ticks N]\n"
           "               [--trace FILE|- [--trace-draws]] [--frames DIR] [--marks]\n"
           "               [--data-dir DIR|xdg]\n"
           "       quarnel -h|--help | -V|--version\n"
           "\n"
           "Plays Quarnel full screen. With --headless, plays a recorded game without a\n"
           "window, sound or waiting, and can write one line of game state per tick.\n"
           "\n"
           "  --window        play in a window instead of full screen (Alt+Enter switches)\n"
           "  --scale fit|integer\n"
           "                  fit: the picture as large as fits (the default); integer:\n"
           "                  the largest whole multiple of 640 x 480 that fits, centred\n"
           "  --mute          start with the sound off (M switches it)\n"
           "  --seed N        seed of the piece generator (0..4294967295); default: the\n"
           "                  replay's seed line, else the time of day\n"
           "  --replay FILE   the held inputs, tick by tick; in the live game the\n"
           "                  recording is shown first and the player takes over at its end\n"
           "  --record FILE   write the game as it is played to FILE, as a replay\n"
           "  --tick-log FILE write when each tick came, with its caption, and when the game\n"
           "                  paused, without the focus or by the player: for measuring\n"
           "                  and testing\n"
           "  --marks         mark each colour of block with a shape of its own (a dot on\n"
           "                  red, a ring on yellow, a bar on blue), to tell them apart\n"
           "                  without colour\n" +
           std::string(DataDirHelp()) +
           "  --headless      run without window and sound, as fast as possible\n"
           "  --ticks N       run exactly N ticks, holding nothing past the replay's end\n"
           "  --trace FILE    write the trace to FILE, or to standard output for -\n"
           "  --trace-draws   add the pictures each frame draws to the trace\n"
           "  --frames DIR    write each tick's frame as DIR/000001.bmp, DIR/000002.bmp...\n"
           "  -h, --help      show this text\n"
           "  -V, --version   show the version and the licence\n"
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

bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    bool scaleGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = "'" + name + "' takes no value";
                return false;
            }
            target = true;
            return true;
        };
        auto value = [&](std::string& target) {
            if (inlineValue) {
                target = *inlineValue;
            } else if (i + 1 < args.size()) {
                target = args[++i];
            } else {
                error = "'" + name + "' needs a value";
                return false;
            }
            return true;
        };
        auto once = [&](bool given) {
            if (given) error = "'" + name + "' is given twice";
            return !given;
        };
        std::string text;
        if (name == "--help" || name == "-h") {
            if (!flag(out.help)) return false;
        } else if (name == "--version" || name == "-V") {
            if (!flag(out.version)) return false;
        } else if (name == "--data-dir") {
            if (!once(out.dataDir.has_value()) || !value(text)) return false;
            if (text.empty()) {
                error = "'--data-dir' needs a directory name, or xdg";
                return false;
            }
            out.dataDir = text;
        } else if (name == "--scale") {
            if (!once(scaleGiven) || !value(text)) return false;
            if (text != "fit" && text != "integer") {
                error = "'--scale' takes fit or integer, not '" + text + "'";
                return false;
            }
            out.scale = text == "fit" ? ssFit : ssInteger;
            scaleGiven = true;
        } else if (name == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (name == "--replay") {
            if (!once(out.replay.has_value()) || !value(text)) return false;
            out.replay = text;
        } else if (name == "--trace") {
            if (!once(out.trace.has_value()) || !value(text)) return false;
            out.trace = text;
        } else if (name == "--trace-draws") {
            if (!flag(out.traceDraws)) return false;
        } else if (name == "--frames") {
            if (!once(out.frames.has_value()) || !value(text)) return false;
            if (text.empty()) {
                error = "'--frames' needs a directory name";
                return false;
            }
            out.frames = text;
        } else if (name == "--marks") {
            if (!flag(out.marks)) return false;
        } else if (name == "--window") {
            if (!flag(out.window)) return false;
        } else if (name == "--mute") {
            if (!flag(out.mute)) return false;
        } else if (name == "--record") {
            if (!once(out.record.has_value()) || !value(text)) return false;
            out.record = text;
        } else if (name == "--tick-log") {
            if (!once(out.tickLog.has_value()) || !value(text)) return false;
            out.tickLog = text;
        } else if (name == "--seed") {
            uint32_t seed = 0;
            if (!once(out.seed.has_value()) || !value(text)) return false;
            if (!ParseDigits(text, seed)) {
                error = "'--seed' takes a number from 0 to 4294967295, not '" + text + "'";
                return false;
            }
            out.seed = seed;
        } else if (name == "--ticks") {
            uint64_t ticks = 0;
            if (!once(out.ticks.has_value()) || !value(text)) return false;
            if (!ParseDigits(text, ticks)) {
                error = "'--ticks' takes a whole number of ticks, not '" + text + "'";
                return false;
            }
            out.ticks = ticks;
        } else {
            error = "unknown argument '" + args[i] + "'";
            return false;
        }
    }
    if (out.help || out.version) return true;
    auto onlyWith = [&](bool given, const char* option, bool allowed, const char* needs) {
        if (given && !allowed) error = std::string("'") + option + "' " + needs;
        return !given || allowed;
    };
    const char* headlessOnly = "needs '--headless'";
    const char* liveOnly = "is for the live game, not '--headless'";
    if (!onlyWith(out.ticks.has_value(), "--ticks", out.headless, headlessOnly) ||
        !onlyWith(out.trace.has_value(), "--trace", out.headless, headlessOnly) ||
        !onlyWith(out.traceDraws, "--trace-draws", out.headless, headlessOnly) ||
        !onlyWith(out.frames.has_value(), "--frames", out.headless, headlessOnly) ||
        !onlyWith(out.window, "--window", !out.headless, liveOnly) ||
        !onlyWith(out.mute, "--mute", !out.headless, liveOnly) ||
        !onlyWith(scaleGiven, "--scale", !out.headless, liveOnly) ||
        !onlyWith(out.record.has_value(), "--record", !out.headless, liveOnly) ||
        !onlyWith(out.tickLog.has_value(), "--tick-log", !out.headless, liveOnly))
        return false;
    if (!out.headless) return true;
    if (!out.replay) {
        error = "'--headless' needs '--replay FILE'";
        return false;
    }
    if (out.traceDraws && !out.trace) {
        error = "'--trace-draws' needs '--trace FILE'";
        return false;
    }
    return true;
}

}  // namespace

Expected<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args,
                                                    const CommandLine& defaults) {
    CommandLine options = defaults;
    std::string error;
    if (!Parse(args, options, error)) return Unexpected(error);
    return options;
}

}  // namespace quarnel
