/*
 * Plays a recording back through the form's own tick and keeps the game's state and random state
 * from the moment the watch began. Restart returns to that state, which lets Seek go backwards by
 * replaying from the start. The gates hide frames, captions and sounds of ticks nobody would see.
 * Each tick run is added to the tape, if one is given. PlayFromHere and PlayThesePieces end the
 * watch and hand the input to the player.
 */
#include "app/Watch.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace quarnel {

Watch::Watch(Parts parts, uint64_t lastTick, int speed, GameTape* tape)
    : parts_(parts),
      tape_(tape),
      start_(parts.game),
      startRandom_(parts.form.RandomState()),
      last_(lastTick) {
    SetSpeed(speed);
    if (tape_) tape_->Start(startRandom_);
}

WatchStatus Watch::Status() const {
    return {.watching = watching_,
            .tick = tick_,
            .lastTick = last_,
            .score = score_,
            .paused = paused_,
            .speed = speed_};
}

void Watch::SetSpeed(int64_t speed) {
    // A speed that IsWatchSpeed rejects is ignored, and the last speed stays.
    if (IsWatchSpeed(speed)) speed_ = static_cast<int>(speed);
}

void Watch::Faster() {
    // Steps to the next larger speed in WatchSpeeds, which upper_bound requires to be ascending.
    // At the largest speed it stays put.
    const auto next = std::upper_bound(std::begin(WatchSpeeds), std::end(WatchSpeeds), speed_);
    if (next != std::end(WatchSpeeds)) speed_ = *next;
}

void Watch::Slower() {
    const auto at = std::lower_bound(std::begin(WatchSpeeds), std::end(WatchSpeeds), speed_);
    // lower_bound finds the current speed, and the entry before it is the next slower one. At the
    // slowest speed it stays put.
    if (at != std::begin(WatchSpeeds)) speed_ = *(at - 1);
}

void Watch::RunTick() {
    // Both values are taken before the step, so the tape records the state each tick started from.
    const bool titleBefore = parts_.game.Phase == psTitle;
    const uint32_t randomBefore = parts_.form.RandomState();
    // The status caption each tick begins with shows the score before its step.
    score_ = parts_.game.Score;
    parts_.form.TimerTimer();
    ++tick_;
    if (tape_) tape_->Add(parts_.input.States(), titleBefore, randomBefore);
}

void Watch::Advance(const Shown& shown) {
    if (!watching_) return;
    WatchGates& gates = parts_.gates;
    // A batch stops at last_ even partway through. At speed 4 with tick 8 and last 10, ticks 9 and
    // 10 run, and 10 is drawn because tick_ + 1 == last_.
    for (int n = 0; n < speed_ && tick_ < last_; ++n) {
        // Only the last of the ticks shown at once is drawn; a frame between would never be
        // seen.
        const bool drawn = n + 1 == speed_ || tick_ + 1 == last_;
        gates.frames = drawn;
        gates.captions = drawn;
        RunTick();
        // The gates open again after each tick, so drawing outside the watch is not hidden.
        gates.frames = gates.captions = true;
        shown(tick_);
    }
}

void Watch::Restart() {
    parts_.game = start_;
    parts_.form.SetRandomState(startRandom_);
    parts_.input.Rewind();
    tick_ = 0;
    score_ = start_.Score;
    if (tape_) tape_->Start(startRandom_);
}

void Watch::Seek(int64_t tick, const Shown& shown) {
    if (!watching_ || last_ == 0) return;
    // The target is held within 1..last_, and last_ is capped at INT64_MAX before the signed
    // clamp. Seeking to 0 goes to 1, and seeking to 500 with a last tick of 300 goes to 300.
    const uint64_t to = static_cast<uint64_t>(
        std::clamp<int64_t>(tick, 1, static_cast<int64_t>(std::min<uint64_t>(last_, INT64_MAX))));
    WatchGates& gates = parts_.gates;
    // Forward, the game goes on from where it stands; back, from its start.
    if (to <= tick_) Restart();
    parts_.input.SetQuiet(true);
    // Every tick before the target runs silently with quiet input. The target tick is drawn with
    // sounds still off.
    gates.frames = gates.sounds = gates.captions = false;
    while (tick_ + 1 < to)
        RunTick();
    gates.frames = gates.captions = true;
    RunTick();
    gates.sounds = true;
    parts_.input.SetQuiet(false);
    shown(tick_);
}

void Watch::StepForward(const Shown& shown) {
    paused_ = true;
    if (!watching_ || tick_ >= last_) return;
    RunTick();
    shown(tick_);
}

void Watch::StepBack(const Shown& shown) {
    paused_ = true;
    // At tick 1 or 0 nothing moves back, and only the pause takes effect.
    if (tick_ > 1) Seek(static_cast<int64_t>(tick_) - 1, shown);
}

void Watch::PlayFromHere() {
    if (!watching_) return;
    watching_ = false;
    paused_ = false;
    parts_.input.HandOver();
}

void Watch::PlayThesePieces() {
    if (!watching_) return;
    // The player starts from the recording's beginning, with the same random state, rather than
    // where the watch stands.
    Restart();
    watching_ = false;
    paused_ = false;
    parts_.input.HandOver();
}

}  // namespace quarnel
