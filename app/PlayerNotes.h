#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/Overlay.h"
#include "platform/devices/TickTimer.h"
#include "score/PlayerBest.h"
#include "settings/Settings.h"

namespace quarnel {

// What the live game tells the player over the picture, beside the rules' own frame: the pause
// and the key that ends it, the sound switched, a game's end with the player's own best, and the
// settings file's mistakes. Keeps what is said and for how long; the window draws it.
class PlayerNotes {
  public:
    using Clock = TickTimer::Clock;
    static constexpr auto SoundTime = std::chrono::milliseconds(1500);
    static constexpr auto SettingsTime = std::chrono::seconds(8);
    // Keys still down from the game's last moments do not hide its end at once.
    static constexpr auto GameOverGrace = std::chrono::seconds(1);

    // `pauseKeys`: the keys that pause and go on, as the player names them ("P or Esc").
    explicit PlayerNotes(const std::string& pauseKeys = "") : pauseKeys_(pauseKeys) {}

    void SetPaused(bool paused) { paused_ = paused; }
    void SoundSwitched(bool muted, Clock::time_point now);
    // The game's end, from the tick its shutter starts until the title returns or a key is
    // pressed.
    void GameEnded(int32_t score, const PlayerBest::GameEnd& best, Clock::time_point now);
    void KeyPressed(Clock::time_point now);
    void TitleReturned() { gameOver_.clear(); }
    // The settings file's mistakes, said over the title for a while of the game running: the
    // time does not run out while the window is in the background or the game paused.
    void SettingsSkipped(const std::string& fileName, const std::vector<SettingsProblem>& skipped,
                         Clock::time_point now);
    // The ticks run, or stand still.
    void SetRunning(bool running, Clock::time_point now);
    void TitleLeft() { settings_.clear(); }
    // Where a watched game stands while it stands still, and its keys; none for nothing.
    void SetWatchNote(std::vector<std::string> lines) { watch_ = std::move(lines); }

    Overlay Current(Clock::time_point now) const;
    // When Current next changes of itself; Clock::time_point::max() if it never does.
    Clock::time_point NextChange(Clock::time_point now) const;

  private:
    std::string pauseKeys_;
    bool paused_ = false;
    std::string sound_;
    Clock::time_point soundUntil_{};
    std::vector<OverlayLine> gameOver_;
    Clock::time_point gameOverFrom_{};
    std::vector<OverlayLine> settings_;
    Clock::duration settingsLeft_{};  // as of settingsSince_ while running
    Clock::time_point settingsSince_{};
    bool running_ = false;
    std::vector<std::string> watch_;

    Clock::duration SettingsLeft(Clock::time_point now) const {
        return running_ ? settingsLeft_ - (now - settingsSince_) : settingsLeft_;
    }
};

// "P or Esc", "F1, P or Esc": names as a player reads them, the last after "or".
std::string KeysInWords(const std::vector<std::string>& names);

}  // namespace quarnel
