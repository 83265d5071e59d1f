#pragma once

// A game link: a replay carried in the fragment of the page's address, which no server sees.
//
//     <page address>#g=1.<payload>
//
// `1` is the link's version; the payload is the replay file's text, raw deflate (RFC 1951),
// in base64url without padding. A link of version 1 plays the same game in every later
// version of the game.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "replay/ReplayFile.h"

namespace quarnel {

// The version this game writes, and the newest it reads.
inline constexpr int GameLinkVersion = 1;
// More replay text than any game played: a link that inflates past it is refused, and
// inflating stops there.
inline constexpr std::size_t MaxGameLinkText = std::size_t{1} << 20;

// Whether a command-line argument is meant as a link rather than a file name: it holds
// "#g=" (a whole address) or begins with "g=" (the fragment alone). A file so named is given
// as "./g=...".
bool LooksLikeGameLink(std::string_view argument);

// The link to `replayText` on the page at `pageAddress`; the address's own fragment, if it
// has one, gives way to the game's. The text is carried as it is, comments and all.
Expected<std::string, std::string> MakeGameLink(std::string_view pageAddress,
                                                std::string_view replayText);

// The replay text a link carries: a whole address with "#g=", or the fragment from "g="
// on. The error says what is wrong with the link, ready to report.
Expected<std::string, std::string> GameLinkText(std::string_view link);

// The link's replay, parsed; the error reads as GameLinkText's, or "game link:LINE: what is
// wrong" for a replay that does not parse.
Expected<Replay, std::string> LoadGameLink(std::string_view link);

// The replay a --replay argument names: a game link where it looks like one, else a replay
// file (or standard input for "-") as LoadReplayFile reads it.
Expected<Replay, std::string> LoadReplayOrLink(const std::string& argument);

// base64url without padding, as the link writes its payload.
std::string Base64Url(std::string_view bytes);

}  // namespace quarnel
