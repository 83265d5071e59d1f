#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "app/Form1.h"
#include "app/PlayerNotes.h"
#include "game/GameState.h"
#include "platform/devices/GameWindow.h"
#include "platform/devices/InputDevice.h"
#include "platform/devices/LoopTurn.h"
#include "platform/os/StopSignals.h"
#include "replay/ReplayRecorder.h"
#include "replay/TickLog.h"

namespace quarnel {

// The live game's loop, one turn at a time: the window's events, then a tick when one is due
// and the game is the active application. The platform decides when turns run.
class LiveLoop final : public LoopTurn {
  public:
    LiveLoop(TForm1& form, const GameState& game, GameWindow& window, InputDevice& gameInput,
             ReplayRecorder& recorder, TickLog& log, const StopSignals& signals)
        : form_(form),
          game_(game),
          window_(window),
          gameInput_(gameInput),
          recorder_(recorder),
          log_(log),
          signals_(signals) {}

    TickTimer::Clock::duration TimeToNext(TickTimer::Clock::time_point now) const override;
    bool Turn(std::span<const WindowEvent> events) override;
    uint64_t Ticks() const override { return ticks_; }

    // After the last turn: 0 when the best score was saved at the close, else 1.
    int ExitStatus() const { return status_; }

    // The sound off or on, as at the mute key.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }
    // The player's pause, which stands whether the game has the focus or not.
    bool Paused() const { return paused_; }

    // What the player is told over the picture; the loop shows it as it changes.
    PlayerNotes& Notes() { return notes_; }
    // The player's own best, said at each game's end; a failure to keep it is said on `err`.
    void KeepBest(const PlayerBest& best, std::FILE* err);
    // What applies the settings the player saves while the game runs.
    void OnSettingsSaved(std::function<void()> apply) { applySettings_ = std::move(apply); }

  private:
    // False once the program is to end.
    bool Handle(WindowEvent event);
    // The close command: true when the program is to end, with its exit status set.
    bool Close(TForm1::CloseSource source);
    void Tick(TickTimer::Clock::time_point due);
    // Tells the window of a game ended or begun in the tick that left the phase `before`.
    void FollowGames(uint8_t before);
    // The ticks go while the game has the focus and the player has not paused it.
    void FollowRunning();
    // Shows the notes as they stand now, if they have changed.
    void FollowNotes(TickTimer::Clock::time_point now);
    // Lets the sound output rest or start, and logs what it did.
    void FollowSound();

    TForm1& form_;
    const GameState& game_;  // only looked at, from outside the rules
    GameWindow& window_;
    InputDevice& gameInput_;
    ReplayRecorder& recorder_;
    TickLog& log_;
    const StopSignals& signals_;
    uint64_t ticks_ = 0;
    int status_ = 0;
    bool focused_ = false;
    bool paused_ = false;
    bool muted_ = false;
    PlayerNotes notes_;
    Overlay shown_;
    PlayerBest best_;
    std::FILE* err_ = nullptr;
    InputStates lastStates_;
    std::function<void()> applySettings_;
};

}  // namespace quarnel
