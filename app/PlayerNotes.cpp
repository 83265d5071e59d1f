/*
 * Keeps the notes drawn over the live picture, each with its own clock, and builds the overlay
 * from them. A sound note lasts until a fixed deadline, while a game-over note stays until the
 * title returns or a key is pressed after a short grace. The settings note has a time budget that
 * only runs down while SetRunning says the ticks run. Current puts together whatever is due at
 * `now`, and NextChange tells the caller when that result will next change without any call, so it
 * can wait until then.
 */
#include "app/PlayerNotes.h"

#include <algorithm>
#include <set>

namespace quarnel {
namespace {

OverlayLine Line(OverlayLine::Place place, int size, const std::string& text) {
    return {place, size, text};
}

}  // namespace

void PlayerNotes::SoundSwitched(bool muted, Clock::time_point now) {
    sound_ = muted ? "Sound off" : "Sound on";
    soundUntil_ = now + SoundTime;
}

void PlayerNotes::GameEnded(int32_t score, const PlayerBest::GameEnd& best, Clock::time_point now) {
    // Each game's end replaces the lines of the one before. The second line appears only when the
    // player's best is known.
    gameOver_ = {Line(OverlayLine::Place::Middle, 4, "Game over: " + std::to_string(score))};
    if (best.best)
        gameOver_.push_back(Line(
            OverlayLine::Place::Middle, 3,
            "Your best: " + std::to_string(*best.best) + (best.newBest ? ", a new best!" : "")));
    gameOverFrom_ = now;
}

void PlayerNotes::KeyPressed(Clock::time_point now) {
    // A key pressed within GameOverGrace of the end leaves the note up. For a game ended at t, a
    // key at t+0.5s keeps it and a key at t+1s clears it.
    if (now >= gameOverFrom_ + GameOverGrace) gameOver_.clear();
}

void PlayerNotes::SettingsSkipped(const std::string& fileName,
                                  const std::vector<SettingsProblem>& skipped,
                                  Clock::time_point now) {
    settings_.clear();
    if (skipped.empty()) return;
    const auto add = [&](const std::string& text) {
        settings_.push_back(Line(OverlayLine::Place::Bottom, 2, text));
    };
    std::set<int> lines;
    for (const SettingsProblem& p : skipped)
        if (p.line > 0) lines.insert(p.line);
    const SettingsProblem& first = skipped.front();
    // The caller sorts problems by line, so a line-0 problem, if there is one, comes first and is
    // the only one said.
    if (first.line == 0) {
        add(fileName + " not read: " + first.what);
    } else {
        const size_t n = lines.size();
        add(std::to_string(n) + (n == 1 ? " line" : " lines") + " of " + fileName + " skipped:");
        add("line " + std::to_string(first.line) + ": " + first.what);
        if (skipped.size() > 1) add("Start quarnel in a terminal to see every one.");
    }
    // The full budget starts again even if an earlier settings note was still counting down.
    settingsLeft_ = SettingsTime;
    settingsSince_ = now;
}

void PlayerNotes::SetRunning(bool running, Clock::time_point now) {
    // Without this, a repeated `running` would move settingsSince_ forward without charging the
    // time already run, and the note would last longer.
    if (running == running_) return;
    // When the ticks stop, the time left is frozen, never below zero. After 3s of running out of
    // 8s, 5s stays until running resumes from `now`.
    if (!running) settingsLeft_ = std::max(SettingsLeft(now), Clock::duration::zero());
    settingsSince_ = now;
    running_ = running;
}

Overlay PlayerNotes::Current(Clock::time_point now) const {
    Overlay overlay;
    overlay.paused = paused_;
    if (!sound_.empty() && now < soundUntil_)
        overlay.lines.push_back(Line(OverlayLine::Place::Top, 3, sound_));
    // While paused, the game-over lines are left out but kept, so they show again on resuming.
    if (paused_) {
        overlay.lines.push_back(Line(OverlayLine::Place::Middle, 8, "PAUSED"));
        if (!pauseKeys_.empty())
            overlay.lines.push_back(
                Line(OverlayLine::Place::Middle, 3, pauseKeys_ + " to play on"));
    } else {
        overlay.lines.insert(overlay.lines.end(), gameOver_.begin(), gameOver_.end());
    }
    for (const std::string& line : watch_)
        overlay.lines.push_back(Line(OverlayLine::Place::Bottom, 2, line));
    if (SettingsLeft(now) > Clock::duration::zero())
        overlay.lines.insert(overlay.lines.end(), settings_.begin(), settings_.end());
    return overlay;
}

PlayerNotes::Clock::time_point PlayerNotes::NextChange(Clock::time_point now) const {
    Clock::time_point next = Clock::time_point::max();
    // A stopped settings budget never runs out by itself, so only the sound deadline counts then.
    // The result is max when nothing is pending.
    if (soundUntil_ > now) next = soundUntil_;
    if (running_ && SettingsLeft(now) > Clock::duration::zero())
        next = std::min(next, now + SettingsLeft(now));
    return next;
}

std::string KeysInWords(const std::vector<std::string>& names) {
    std::string words;
    for (size_t i = 0; i < names.size(); ++i) {
        // A comma goes between names and " or " before the last one: {"F1","P","Esc"} gives "F1, P
        // or Esc". One name needs no separator, and an empty list gives "".
        if (i > 0) words += i + 1 == names.size() ? " or " : ", ";
        words += names[i];
    }
    return words;
}

}  // namespace quarnel
