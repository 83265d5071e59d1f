// Any bytes as a replay file. A file that parses must be written back as text that parses to the
// same replay, and both must play the same inputs tick by tick; a file that does not must be
// turned away with one printable line that names the file and a line of it.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "replay/ReplayFile.h"

namespace {

using quarnel::InputStates;
using quarnel::Replay;
using quarnel::ReplayCursor;

// Enough to cross a few of the longest repeat lines, short enough to keep every run quick.
constexpr uint64_t TickCap = 100000;
constexpr size_t MaxErrorLength = 300;  // a quoted token is cut at 40 bytes

[[noreturn]] void Fail(std::string_view what) {
    std::fprintf(stderr, "replay fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void CheckError(std::string_view text, const std::string& error) {
    constexpr std::string_view Prefix = "fuzz.qrp:";
    if (!error.starts_with(Prefix)) Fail("the error does not name the file: " + error);
    if (error.size() > MaxErrorLength) Fail("the error is too long: " + error);
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            Fail("the error is not one printable line: " + error);
    const size_t colon = error.find(':', Prefix.size());
    const char* first = error.data() + Prefix.size();
    const char* last = error.data() + (colon == std::string::npos ? error.size() : colon);
    uint64_t line = 0;
    const auto [end, status] = std::from_chars(first, last, line);
    const uint64_t lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (status != std::errc() || end != last || colon == std::string::npos || line == 0 ||
        line > lines)
        Fail("the error names no line of the file: " + error);
}

void CheckPlayback(const Replay& parsed, const Replay& reparsed) {
    ReplayCursor a(parsed);
    ReplayCursor b(reparsed);
    uint64_t tick = 0;
    for (; tick < TickCap && !a.AtEnd(); ++tick) {
        if (b.AtEnd()) Fail("the written replay ends early, at tick " + std::to_string(tick));
        if (a.Next() != b.Next()) Fail("the replays differ at tick " + std::to_string(tick));
    }
    if (a.AtEnd() != b.AtEnd()) Fail("the written replay runs longer");
    if (!a.AtEnd()) return;
    if (tick != parsed.TickCount()) Fail("the cursor and TickCount disagree");
    if (a.Next() != InputStates{}) Fail("a replay that has run out still holds something");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = quarnel::ParseReplay(text, "fuzz.qrp");
    if (!parsed) {
        CheckError(text, parsed.error());
        return 0;
    }
    const std::string written = quarnel::FormatReplay(*parsed);
    const auto reparsed = quarnel::ParseReplay(written, "written.qrp");
    if (!reparsed) Fail("the written replay does not parse: " + reparsed.error());
    if (!(*reparsed == *parsed)) Fail("the written replay parses to another replay");
    CheckPlayback(*parsed, *reparsed);
    return 0;
}
