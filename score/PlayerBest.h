#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "score/HighScoreFile.h"

namespace quarnel {

// The player's own best, kept in the data directory beside score.atb, never in it: the best
// score the game shows in its caption is the file's and never rises.
inline constexpr const char* PlayerBestFileName = "own-best.txt";

// The best score of the player's games: kept in a file where one is given (written as score.atb
// is, through a side file and a rename, so never torn), else the best of this run.
class PlayerBest {
  public:
    // Reads `file`, if given and there. A file that is there but cannot be read is never
    // written over: the best is then this run's, and LoadError says why.
    explicit PlayerBest(std::optional<std::filesystem::path> file = std::nullopt);

    struct GameEnd {
        std::optional<int32_t> best;  // after this game: none only before any game scored
        bool newBest = false;         // this game raised it
        // The new best could not be written; it stands for this run all the same.
        std::optional<std::string> saveError;
    };
    // A game has ended with `score`: a new best is written at once.
    GameEnd GameEnded(int32_t score);

    std::optional<int32_t> Best() const { return best_; }
    const std::optional<std::string>& LoadError() const { return loadError_; }

  private:
    std::optional<std::filesystem::path> file_;
    std::optional<int32_t> best_;
    std::optional<std::string> loadError_;
};

}  // namespace quarnel
