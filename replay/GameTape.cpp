/*
 * Records each tick's held input and moves the cut to the first title tick after play. Game then
 * run-length-encodes only the game now being played, seeded with the generator state at that cut.
 */
#include "replay/GameTape.h"

namespace quarnel {

void GameTape::Start(uint32_t random) {
    ticks_.clear();
    cut_ = 0;
    cutRandom_ = random;
    lastAtTitle_ = true;
    games_ = 1;
}

void GameTape::Add(InputStates held, bool titleBefore, uint32_t randomBefore) {
    // Only a title that follows play starts a new game. Start sets lastAtTitle_, so the opening
    // title is not counted as a second game.
    if (titleBefore && !lastAtTitle_) {
        cut_ = ticks_.size();
        cutRandom_ = randomBefore;
        ++games_;
    }
    lastAtTitle_ = titleBefore;
    ticks_.push_back(held);
}

Replay GameTape::Game() const {
    Replay game;
    game.seed = cutRandom_;
    for (size_t i = cut_; i < ticks_.size(); ++i) {
        // A run longer than MaxReplayRepeat ticks starts a new line with the same states.
        if (!game.lines.empty() && game.lines.back().held == ticks_[i] &&
            game.lines.back().repeat < MaxReplayRepeat)
            ++game.lines.back().repeat;
        else
            game.lines.push_back({1, ticks_[i]});
    }
    return game;
}

}  // namespace quarnel
