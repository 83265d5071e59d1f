#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "app/Form1.h"
#include "app/PlayerNotes.h"
#include "app/Watch.h"
#include "game/GameState.h"
#include "platform/devices/GameWindow.h"
#include "platform/devices/InputDevice.h"
#include "platform/devices/LoopTurn.h"
#include "platform/devices/Watching.h"
#include "platform/os/StopSignals.h"
#include "replay/GameTape.h"
#include "replay/KeptGames.h"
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
          signals_(signals) {
        tape_.Start(form.RandomState());
    }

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

    // The ticks since the start, or since the player took a watched game, for whatever
    // keeps the games (a watch keeps it up to the tick it shows).
    GameTape& Tape() { return tape_; }
    // Each game the player plays to its end goes to `keeper`, marked as the day's game `day`
    // if one is given; `playerHas` says whether the ticks are the player's, not a replay's.
    void KeepGames(GameKeeper* keeper, std::function<bool()> playerHas, std::string day = "");
    // The recording is watched through `watch`, commanded through `commands` (and the pause
    // keys); `keys` names the watch's keys for the note shown while it stands still. The watch
    // must keep Tape(): the game the player takes from it is the tape's.
    void SetWatch(Watch* watch, WatchCommands* commands, std::string keys);
    bool Watching() const { return watch_ && watch_->Watching(); }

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
    void Command(WatchCommand command);
    // The watch's tick: as many of the recording's ticks as its speed.
    void WatchTick(TickTimer::Clock::time_point due);
    // The player takes the watched game, where it stands or from its start.
    void TakeOver(bool fromStart);
    // Tells the window and the notes where the watch stands, if that has changed.
    void FollowWatch();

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
    GameTape tape_;
    GameKeeper* keeper_ = nullptr;
    std::function<bool()> playerHas_;
    std::string day_;
    Watch* watch_ = nullptr;
    WatchCommands* commands_ = nullptr;
    std::string watchKeys_;
    std::optional<WatchStatus> watchShown_;
};

}  // namespace quarnel
