#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "replay/ReplayFile.h"

namespace quarnel {

// A game the player played to its end, as it is kept: the replay text that plays it from a
// fresh start, its comment lines first.
struct FinishedGame {
    std::string text;
    int32_t score = 0;
    uint64_t ticks = 0;
    std::string day;   // "YYYY-MM-DD" for a day's game, else empty
    std::string when;  // "YYYY-MM-DD HH:MM:SS", UTC, as it ended
};

// Where the finished games go: the data directory's games/ natively, the browser's storage in
// a page.
class GameKeeper {
  public:
    virtual void Keep(const FinishedGame& game) = 0;

  protected:
    ~GameKeeper() = default;
};

// `game` made into a finished game: "# game WHEN UTC, score S, N ticks", "# day DAY" for a
// day's game, then the replay.
FinishedGame MakeFinishedGame(const Replay& game, int32_t score, std::string_view when,
                              std::string_view day);
// "YYYY-MM-DD HH:MM:SS" of a moment, in UTC.
std::string UtcText(std::chrono::system_clock::time_point at);

// A kept game as its file says it.
struct KeptGameEntry {
    std::string file;  // its name in the folder
    std::string when;
    int32_t score = 0;
    uint64_t ticks = 0;
    std::string day;

    bool operator==(const KeptGameEntry&) const = default;
};

// How many games the folder keeps: the best, and the latest; a game may be both.
inline constexpr size_t KeptBestGames = 20;
inline constexpr size_t KeptLastGames = 20;
inline constexpr const char* KeptGamesFolderName = "games";

// The files of `games` that are neither among the KeptBestGames best scores (of equal scores,
// the earlier game first) nor among the KeptLastGames latest.
std::vector<std::string> GamesToDrop(std::vector<KeptGameEntry> games);

// The comment line a kept game's file begins with, read back; nothing for another file.
std::optional<KeptGameEntry> ReadKeptGame(std::string_view text, const std::string& file);

// The games kept in `folder`, oldest first; none when it does not exist. The error reads
// "PATH: reason".
Expected<std::vector<KeptGameEntry>, std::string> ListKeptGames(
    const std::filesystem::path& folder);

// What --games prints: a heading and one line a game.
std::string KeptGamesListing(const std::vector<KeptGameEntry>& games,
                             const std::filesystem::path& folder);

// Keeps each game as a file of its own in `folder` (made, private, where missing), written
// as the best score is (never torn), named by the moment it ended, so that the names sort
// by date; then lets go of those GamesToDrop names. A failure is said on `err` and costs
// nothing else.
class KeptGamesFolder final : public GameKeeper {
  public:
    KeptGamesFolder(std::filesystem::path folder, std::FILE* err)
        : folder_(std::move(folder)), err_(err) {}
    void Keep(const FinishedGame& game) override;

  private:
    std::filesystem::path folder_;
    std::FILE* err_;
};

}  // namespace quarnel
