/*
 * Reads and writes the replay text format. It has one optional "seed N" line before any tick line,
 * then tick lines with an optional "N*" repeat count and the held input states by name, or "-" for
 * none; '#' starts a comment. ParseReplay splits the text into lines and hands each to Parser,
 * which fills a Replay or stops at the first bad line with its file name and line number.
 * FormatReplay writes a Replay back in the same format, and ReplayCursor hands it out one tick's
 * states at a time.
 */
#include "replay/ReplayFile.h"

#include <algorithm>
#include <utility>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"
#include "platform/os/WholeFile.h"

namespace quarnel {
namespace {

constexpr uint64_t MaxSeed = 4294967295u;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Unsigned decimal digits only; anything above `max` (however many digits) is rejected.
std::optional<uint64_t> ParseNumber(std::string_view s, uint64_t max) {
    // An empty token is not a number.
    if (s.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max) return std::nullopt;  // stops long before uint64_t could wrap
    }
    return value;
}

// Regular files, symbolic links and other kinds all share the catch-all wording after the switch.
std::string KindOf(FileKind kind) {
    switch (kind) {
        case FileKind::Directory:
            return "a directory";
        case FileKind::NamedPipe:
            return "a named pipe";
        case FileKind::Device:
            return "a device";
        case FileKind::Socket:
            return "a socket";
        case FileKind::Regular:
        case FileKind::SymbolicLink:
        case FileKind::Other:
            break;
    }
    return "not a plain file";
}

std::string WhyNotRead(const WholeFileError& error) {
    switch (error.reason) {
        case WholeFileError::Reason::NotPlainFile:
            return "not a regular file (" + KindOf(error.kind) + ")";
        case WholeFileError::Reason::TooLarge:
            // Reports the file's size next to the limit.
            return "too large: " + std::to_string(error.bytes) +
                   " bytes, and a replay may have at most " + std::to_string(MaxReplayBytes);
        case WholeFileError::Reason::System:
            break;
    }
    return "cannot read: " + error.system.Message();
}

// The blank-separated tokens of a line, one at a time: a line may be very long, and a list of
// its tokens would cost many times its size.
class Tokens {
  public:
    explicit Tokens(std::string_view line) : rest_(line) {}

    std::optional<std::string_view> Next() {
        // Skips leading spaces and tabs. Only blanks separate tokens, so any other character is
        // part of one.
        size_t i = 0;
        while (i < rest_.size() && IsBlank(rest_[i]))
            ++i;
        if (i == rest_.size()) return std::nullopt;
        size_t end = i;
        while (end < rest_.size() && !IsBlank(rest_[end]))
            ++end;
        const std::string_view token = rest_.substr(i, end - i);
        // Drops the token from rest_, so the next call starts after it.
        rest_.remove_prefix(end);
        return token;
    }

    // How many are left, without taking them.
    size_t Count() const {
        // Works on a copy, so the tokens are still there to be read.
        Tokens copy = *this;
        size_t n = 0;
        while (copy.Next())
            ++n;
        return n;
    }

  private:
    std::string_view rest_;
};

class Parser {
  public:
    explicit Parser(Replay& replay) : replay_(replay) {}

    // Returns an empty string when the line is fine, otherwise what is wrong with it.
    std::string Line(std::string_view line) {
        // Everything from the first '#' on is a comment, even in the middle of a line.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        Tokens tokens(line);
        const auto first = tokens.Next();
        // A blank or comment-only line adds nothing.
        if (!first) return {};
        if (*first == "seed") return Seed(tokens);
        return Tick(*first, tokens);
    }

  private:
    std::string Seed(Tokens rest) {
        // seed is an optional, so any second seed line is refused, even one with the same number.
        if (replay_.seed) return "'seed' is given twice";
        if (!replay_.lines.empty()) return "'seed' must come before the first tick line";
        const auto number = rest.Next();
        // Exactly one token must follow "seed": none, a second one, or a number above 4294967295
        // is refused.
        const auto seed = number && !rest.Next() ? ParseNumber(*number, MaxSeed) : std::nullopt;
        if (!seed) return "'seed' needs one number from 0 to 4294967295";
        replay_.seed = static_cast<uint32_t>(*seed);
        return {};
    }

    std::string Tick(std::string_view first, Tokens rest) {
        ReplayLine line;
        std::optional<std::string_view> token = first;
        // Only the first token may be a count; without one the line keeps ReplayLine's default
        // repeat.
        if (first.ends_with('*')) {
            if (auto error = Repeat(first, line.repeat); !error.empty()) return error;
            token = rest.Next();
            if (!token) return "a repeat count needs input states after it";
        }
        // Counted once, after the count has been taken, so "3* -" is alone but "-" followed by any
        // state is not.
        const bool alone = rest.Count() == 0;
        for (; token; token = rest.Next()) {
            if (*token == "-") {
                if (!alone) return "'-' must stand alone";
                continue;
            }
            // A later token ending in '*' is either a count in the wrong place or a malformed one,
            // and the message says which.
            if (token->ends_with('*')) {
                if (!IsRepeatShape(*token)) return NotARepeat(*token);
                return "a repeat count must come first on its line";
            }
            const auto state = InputStateFromName(*token);
            if (!state) return "unknown input state " + QuotedToken(*token);
            // The same state twice on one line is refused rather than merged.
            if (line.held.Held(*state)) return QuotedToken(*token) + " is given twice";
            line.held.Set(*state);
        }
        // A line of only '-' pushes an empty set of held states.
        replay_.lines.push_back(line);
        return {};
    }

    // Any token ending in '*' is meant as a repeat count, so a malformed one is named as such.
    static bool IsRepeatShape(std::string_view token) {
        const std::string_view digits = token.substr(0, token.size() - 1);
        return !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
    }
    static std::string NotARepeat(std::string_view token) {
        return QuotedToken(token) + " is not a repeat count (digits then '*')";
    }

    // The count must be digits and from 1 to MaxReplayRepeat. The shape is checked first, so "x*"
    // gets the shape message.
    static std::string Repeat(std::string_view token, uint32_t& repeat) {
        if (!IsRepeatShape(token)) return NotARepeat(token);
        const auto n = ParseNumber(token.substr(0, token.size() - 1), MaxReplayRepeat);
        if (!n || *n == 0) return "the repeat count must be 1 to 1000000";
        repeat = static_cast<uint32_t>(*n);
        return {};
    }

    Replay& replay_;
};

}  // namespace

// A line with a count of 3 adds 3, and a line of zero repeats adds none.
uint64_t Replay::TickCount() const {
    uint64_t count = 0;
    for (const ReplayLine& line : lines)
        count += line.repeat;
    return count;
}

ReplayCursor::ReplayCursor(const Replay& replay) : replay_(replay) {
    // Skipped up front, so AtEnd is right before the first Next.
    SkipEmptyLines();
}

void ReplayCursor::SkipEmptyLines() {
    // A hand-built replay may hold lines of zero ticks; the file format cannot.
    while (index_ < replay_.lines.size() && replay_.lines[index_].repeat == 0)
        ++index_;
}

InputStates ReplayCursor::Next() {
    // Past the end every call gives no held states.
    if (AtEnd()) return {};
    const ReplayLine& line = replay_.lines[index_];
    // With a repeat of 3, the first two calls stay on the line, and the third returns its states
    // and moves on. The states come from the line just used, not from the next one.
    if (++usedInLine_ >= line.repeat) {
        usedInLine_ = 0;
        ++index_;
        SkipEmptyLines();
    }
    return line.held;
}

Expected<Replay, std::string> ParseReplay(std::string_view text, std::string_view fileName) {
    Replay replay;
    Parser parser(replay);
    uint64_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // A text that ends in LF does not yield an empty last line, because the loop stops once
        // the text is used up.
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        // Only the CR of a CR LF (or of a last line without LF) belongs to the line end.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Stops at the first bad line with "NAME:LINE: what", counting lines from 1.
        if (std::string what = parser.Line(line); !what.empty())
            return Unexpected(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " +
                              what);
    }
    return replay;
}

std::string ReplayFileName(const std::string& path) {
    // "-" stands for standard input in messages as well as in reading.
    return path == "-" ? "standard input" : DisplayPath(path);
}

Expected<std::string, std::string> ReadReplayText(const std::string& path) {
    // Both reads stop at MaxReplayBytes, which is reported as too large.
    auto text = path == "-" ? ReadWholeStandardInput(MaxReplayBytes)
                            : ReadWholeFile(PathFromUtf8(path), MaxReplayBytes);
    if (!text) return Unexpected(ReplayFileName(path) + ": " + WhyNotRead(text.error()));
    return std::move(*text);
}

Expected<Replay, std::string> LoadReplayFile(const std::string& path) {
    const auto text = ReadReplayText(path);
    if (!text) return Unexpected(text.error());
    return ParseReplay(*text, ReplayFileName(path));
}

void AppendReplaySeed(std::string& text, uint32_t seed) {
    text += "seed " + std::to_string(seed) + "\n";
}

void AppendReplayLine(std::string& text, const ReplayLine& line) {
    std::string states;
    // States go in index order, so the same held set is always written the same way.
    for (int s = 0; s < InputStateCount; ++s) {
        const auto state = static_cast<InputState>(s);
        if (!line.held.Held(state)) continue;
        if (!states.empty()) states += ' ';
        states += InputStateName(state);
    }
    // Not `states = "-"`, which GCC 12 under _FORTIFY_SOURCE warns of falsely.
    if (states.empty()) states.push_back('-');
    // A repeat above MaxReplayRepeat is split over several lines, since the parser refuses larger
    // counts. Twice MaxReplayRepeat plus 5 becomes two full lines and a "5* " line, and a repeat
    // of 0 writes nothing.
    for (uint32_t left = line.repeat; left > 0;) {
        const uint32_t repeat = left < MaxReplayRepeat ? left : MaxReplayRepeat;
        // A single tick is written without a count.
        if (repeat > 1) text += std::to_string(repeat) + "* ";
        text += states + "\n";
        left -= repeat;
    }
}

std::string FormatReplay(const Replay& replay) {
    std::string text;
    // Without a seed the seed line is left out, and parsing the text gives back no seed.
    if (replay.seed) AppendReplaySeed(text, *replay.seed);
    for (const ReplayLine& line : replay.lines)
        AppendReplayLine(text, line);
    return text;
}

}  // namespace quarnel
