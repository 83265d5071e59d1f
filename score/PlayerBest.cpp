/*
 * Keeps the player's best score over the games of a run and, where a file is given, reads it once
 * at construction and writes each new best at once. A file that exists but fails to load is
 * dropped and never written, and loadError_ says why. Describe words both load and save failures.
 */
#include "score/PlayerBest.h"

#include "base/DisplayPath.h"
#include "platform/os/SystemError.h"

namespace quarnel {
namespace {

std::string Describe(const std::filesystem::path& file, const HighScoreFailure& failure,
                     const char* doing) {
    std::string why;
    // NotNumeric is tested first, as it carries no errno; without either, the verb is used in a
    // general phrase.
    if (failure.error == HighScoreError::NotNumeric)
        why = "it does not begin with a whole number";
    else if (failure.systemError != 0)
        why = SystemError{failure.systemError}.Message();
    else
        why = std::string("it cannot be ") + doing;
    return DisplayPath(file.string()) + ": " + why;
}

}  // namespace

PlayerBest::PlayerBest(std::optional<std::filesystem::path> file) : file_(std::move(file)) {
    if (!file_) return;
    const auto loaded = LoadHighScore(*file_);
    if (loaded) {
        best_ = *loaded;
        return;
    }
    // A missing file keeps file_, so the first new best creates it.
    if (loaded.error().error == HighScoreError::NotFound) return;
    loadError_ = Describe(*file_, loaded.error(), "read") + "; your best is kept for this run only";
    // Dropping the path is what stops GameEnded from ever writing over the unreadable file.
    file_.reset();
}

PlayerBest::GameEnd PlayerBest::GameEnded(int32_t score) {
    GameEnd end;
    // A first game of no points sets no best to beat.
    end.newBest = best_ ? score > *best_ : score > 0;
    // The first game always sets best_, even with a score that is not a new best.
    if (end.newBest || !best_) best_ = score;
    end.best = best_;
    if (end.newBest && file_) {
        // `score` equals best_ here, since a new best has just been stored.
        if (const auto saved = SaveHighScore(*file_, score); !saved)
            end.saveError =
                Describe(*file_, saved.error(), "written") + "; your best is kept for this run";
    }
    return end;
}

}  // namespace quarnel
