// Any bytes as a command line, split into arguments at NUL bytes. An accepted command line must
// hold together, and must mean the same when written out again, both as "--name=value" and as
// "--name value".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/CommandLine.h"
#include "replay/DayGame.h"

namespace {

using quarnel::CommandLine;

// Aborts so that the fuzzer records the input, after printing what went wrong.
[[noreturn]] void Fail(std::string_view what) {
    std::fprintf(stderr, "command line fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// Splits at each NUL and keeps empty pieces: "a\0\0b" gives "a", "", "b", and a trailing NUL gives
// a last empty argument; only empty input gives no arguments at all.
std::vector<std::string> Split(std::string_view bytes) {
    std::vector<std::string> args;
    if (bytes.empty()) return args;
    for (size_t start = 0;;) {
        const size_t nul = bytes.find('\0', start);
        // When nul is npos, nul - start is still huge, so substr takes the rest of the bytes.
        args.emplace_back(bytes.substr(start, nul - start));
        if (nul == std::string_view::npos) return args;
        start = nul + 1;
    }
}

// Rules that any command line the parser accepts must keep; breaking one aborts the run.
void CheckCombination(const CommandLine& c) {
    if (c.help || c.version || c.share) return;  // everything else is ignored then
    if (c.pageUrl) Fail("a page's address without --share");
    // A day's game must carry the seed that DaySeed gives for that day.
    if (c.day && c.seed != quarnel::DaySeed(*c.day)) Fail("a day's game of another seed");
    if (c.headless) {
        if (!c.replay) Fail("headless without a replay");
        if (c.window || c.mute || c.record || c.tickLog) Fail("headless with a live-game option");
        if (c.traceDraws && !c.trace) Fail("trace draws without a trace");
    } else if (c.ticks || c.trace || c.traceDraws || c.frames) {
        Fail("a headless option in the live game");
    }
    if (c.frames && c.frames->empty()) Fail("an empty frames directory");
    if (c.dataDir && c.dataDir->empty()) Fail("an empty data directory");
    if (c.headless && c.scale != quarnel::ssFit) Fail("headless with a live-game scale");
}

// Writes a parsed command line back out as arguments. Flags appear only when set, optional values
// only when present, and fields with defaults only when they differ. joined picks "--name=value"
// over "--name value".
std::vector<std::string> WrittenOut(const CommandLine& c, bool joined) {
    std::vector<std::string> args;
    const auto flag = [&](bool on, const char* name) {
        if (on) args.emplace_back(name);
    };
    const auto option = [&](const auto& value, const char* name) {
        if (!value) return;
        std::string text;
        // Strings are used as they are and numbers go through to_string, so ticks 500 gives
        // "--ticks=500" or "--ticks", "500".
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>)
            text = *value;
        else
            text = std::to_string(*value);
        if (joined)
            args.push_back(std::string(name) + "=" + text);
        else
            args.insert(args.end(), {std::string(name), text});
    };
    flag(c.help, "--help");
    flag(c.version, "--version");
    option(c.dataDir, "--data-dir");
    flag(c.headless, "--headless");
    option(c.replay, "--replay");
    // A day's game is its day, and its seed follows; with --help a later --seed can win.
    option(c.day, "--daily");
    if (!c.day || c.seed != quarnel::DaySeed(*c.day)) option(c.seed, "--seed");
    option(c.ticks, "--ticks");
    option(c.trace, "--trace");
    flag(c.traceDraws, "--trace-draws");
    flag(c.marks, "--marks");
    option(c.frames, "--frames");
    flag(c.window, "--window");
    flag(c.mute, "--mute");
    // Any scale other than ssFit is written as "integer".
    if (c.scale != quarnel::ssFit) option(std::optional<std::string>("integer"), "--scale");
    option(c.record, "--record");
    flag(c.watch, "--watch");
    // Speed is written only when it is not 1, so a line without --speed must parse back to 1.
    if (c.speed != 1) option(std::optional<int>(c.speed), "--speed");
    flag(c.games, "--games");
    if (!c.shortTaps) option(std::optional<std::string>("false"), "--short-taps");
    option(c.tickLog, "--tick-log");
    option(c.share, "--share");
    option(c.pageUrl, "--page-url");
    return args;
}

}  // namespace

// A refusal must carry a reason. An accepted line is checked for consistency, then parsed again in
// both written forms, and each must equal the first parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args = Split({reinterpret_cast<const char*>(data), size});
    const auto parsed = quarnel::ParseCommandLine(args);
    if (!parsed) {
        if (parsed.error().empty()) Fail("refused without a reason");
        return 0;
    }
    CheckCombination(*parsed);
    for (bool joined : {true, false}) {
        const auto again = quarnel::ParseCommandLine(WrittenOut(*parsed, joined));
        if (!again) Fail("written out again, it is refused: " + again.error());
        if (!(*again == *parsed)) Fail("written out again, it means something else");
    }
    return 0;
}
