/*
 * Turns replay text into a game link and back. MakeGameLink deflates the text, encodes it as
 * base64url and puts it after "#g=1." in the page address; GameLinkText finds that fragment,
 * checks its version, decodes it and inflates it under a size cap, turning each failure into a
 * message that begins "game link: ". LoadGameLink parses the recovered text as a replay, and
 * LoadReplayOrLink picks link or file by the argument's shape. Encoding and decoding share one
 * 64-character alphabet and a lookup table built from it at compile time.
 */
#include "link/GameLink.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "link/Deflate.h"

namespace quarnel {
namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view LinkName = "game link";

// The value of each base64url character; NotBase64 for any other byte.
constexpr uint8_t NotBase64 = 64;
// Every byte starts as NotBase64, then each alphabet character is set to its index: 'A' to 0, '_'
// to 63.
constexpr std::array<uint8_t, 256> Values = [] {
    std::array<uint8_t, 256> values{};
    values.fill(NotBase64);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<uint8_t>(i);
    return values;
}();

std::string Failed(std::string_view what) {
    return std::string(LinkName) + ": " + std::string(what);
}

// A byte as a message shows it: itself when printable, else its code.
std::string Shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space and DEL are not counted as printable, so a space shows as "byte 0x20".
    if (byte > 0x20 && byte < 0x7f) return "'" + std::string(1, c) + "'";
    static constexpr char Hex[] = "0123456789abcdef";
    return std::string("byte 0x") + Hex[byte >> 4] + Hex[byte & 15];
}

Expected<std::string, std::string> FromBase64Url(std::string_view text) {
    // Four characters carry three bytes; a lone extra character holds only six bits, too few for a
    // byte, while two or three extra give one or two bytes.
    if (text.size() % 4 == 1)
        return Unexpected(Failed("cut short: its last character stands alone"));
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const uint8_t value = Values[static_cast<unsigned char>(text[i])];
        if (value == NotBase64)
            return Unexpected(Failed(Shown(text[i]) + " at character " + std::to_string(i + 1) +
                                     " of its data is not base64url (A-Z, a-z, 0-9, - and _)"));
        // Bits gather six at a time and a byte is taken once eight wait: "QQ" gives 0x410 after 12
        // bits, byte 0x41, 4 bits left over and dropped at the end.
        bits = bits << 6 | value;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return bytes;
}

}  // namespace

bool LooksLikeGameLink(std::string_view argument) {
    return argument.starts_with("g=") || argument.find("#g=") != std::string_view::npos;
}

std::string Base64Url(std::string_view bytes) {
    std::string text;
    // Four characters per three bytes, rounded up: 5 bytes reserve 7.
    text.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t bits = 0;
    int count = 0;
    for (const char c : bytes) {
        bits = bits << 8 | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            text.push_back(Alphabet[(bits >> count) & 63]);
        }
    }
    // The 2 or 4 bits left are shifted up to fill one last character, with no '=' padding: the
    // byte 0x41 gives 'Q' then 'Q'.
    if (count > 0) text.push_back(Alphabet[(bits << (6 - count)) & 63]);
    return text;
}

Expected<std::string, std::string> MakeGameLink(std::string_view pageAddress,
                                                std::string_view replayText) {
    // The same limit caps inflating when reading, so a link made here can be read back.
    if (replayText.size() > MaxGameLinkText)
        return Unexpected("the replay has " + std::to_string(replayText.size()) +
                          " bytes, and a link carries at most " + std::to_string(MaxGameLinkText));
    const auto deflated = Deflate(replayText);
    if (!deflated) return Unexpected(deflated.error());
    // With no '#', find gives npos and substr keeps the whole address.
    return std::string(pageAddress.substr(0, pageAddress.find('#'))) +
           "#g=" + std::to_string(GameLinkVersion) + "." + Base64Url(*deflated);
}

Expected<std::string, std::string> GameLinkText(std::string_view link) {
    std::string_view rest = link;
    // A whole address keeps what follows its first "#g="; a bare fragment stays as it is, and must
    // begin "g=" either way.
    if (const auto hash = rest.find("#g="); hash != std::string_view::npos)
        rest.remove_prefix(hash + 1);
    if (!rest.starts_with("g="))
        return Unexpected(Failed("no game in it: it has no '#g=' and does not begin with 'g='"));
    rest.remove_prefix(2);
    const auto dot = rest.find('.');
    // With no dot, substr takes the rest, and the dot test below refuses it.
    const std::string_view version = rest.substr(0, dot);
    const bool digits = !version.empty() && version.size() <= 9 &&
                        version.find_first_not_of("0123456789") == std::string_view::npos;
    if (dot == std::string_view::npos || !digits)
        return Unexpected(
            Failed("damaged: 'g=' is not followed by its version and a dot, as 'g=1.'"));
    // The match is on the text: "01" parses to 1, not above the version read, and is refused as
    // unknown.
    if (version != "1") {
        int number = 0;  // at most nine digits: no overflow
        std::from_chars(version.data(), version.data() + version.size(), number);
        const bool newer = number > GameLinkVersion;
        const std::string versions = " (version " + std::string(version) +
                                     " of links); this one reads version " +
                                     std::to_string(GameLinkVersion);
        if (newer) return Unexpected(Failed("made by a newer Quarnel" + versions));
        return Unexpected(Failed("of no Quarnel" + versions));
    }
    rest.remove_prefix(dot + 1);
    if (rest.empty()) return Unexpected(Failed("cut short: there is nothing after 'g=1.'"));
    const auto deflated = FromBase64Url(rest);
    if (!deflated) return Unexpected(deflated.error());
    // Inflating stops once the output would pass MaxGameLinkText, so a larger replay ends as
    // TooLong.
    auto text = Inflate(*deflated, MaxGameLinkText);
    if (text) return std::move(*text);
    switch (text.error()) {
        case InflateFailure::NotDeflate:
            return Unexpected(Failed("damaged: its data is not a compressed game"));
        case InflateFailure::CutShort:
            return Unexpected(Failed("cut short: its data ends before the game does"));
        case InflateFailure::Trailing:
            return Unexpected(Failed("damaged: there is more after the game's end"));
        case InflateFailure::TooLong:
            // Shifting by 20 gives the limit in MiB, 1 for the current limit.
            return Unexpected(Failed("refused: it holds more than " +
                                     std::to_string(MaxGameLinkText >> 20) +
                                     " MiB of replay, more than any game"));
        // Breaks out to the shared message after the switch.
        case InflateFailure::NotHere:
            break;
    }
    return Unexpected(Failed("links are opened by the page"));
}

Expected<Replay, std::string> LoadGameLink(std::string_view link) {
    const auto text = GameLinkText(link);
    if (!text) return Unexpected(text.error());
    // LinkName stands as the source name in the parser's messages.
    return ParseReplay(*text, LinkName);
}

Expected<Replay, std::string> LoadReplayOrLink(const std::string& argument) {
    return LooksLikeGameLink(argument) ? LoadGameLink(argument) : LoadReplayFile(argument);
}

}  // namespace quarnel
