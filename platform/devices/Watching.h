#pragma once

#include <cstdint>
#include <vector>

namespace quarnel {

// What a player can ask of a recorded game being watched. The numbers are those the page
// sends (web/page.js); the ones past them come from keys alone.
enum class WatchAction : uint8_t {
    PlayPause = 1,
    Speed = 2,            // to `arg` times, one of WatchSpeeds
    Seek = 3,             // to tick `arg`, 1 to the last
    StepForward = 4,      // one tick, then paused
    StepBack = 5,         // one tick back, then paused
    PlayFromHere = 6,     // the player takes the game at the tick shown
    PlayThesePieces = 7,  // a new game of the recording's seed, the player's from its start
    Faster = 101,
    Slower = 102,
    SeekBy = 103,  // `arg` ticks on, or back for a negative one
};

struct WatchCommand {
    WatchAction action = WatchAction::PlayPause;
    int64_t arg = 0;

    bool operator==(const WatchCommand&) const = default;
};

// The speeds a watch runs at: ticks shown in each tick's time.
inline constexpr int WatchSpeeds[] = {1, 2, 4, 8, 16};

constexpr bool IsWatchSpeed(int64_t speed) {
    for (const int s : WatchSpeeds)
        if (s == speed) return true;
    return false;
}

// The commands that came since the loop last took them, from the keys and from the page.
class WatchCommands {
  public:
    void Add(WatchCommand command) { pending_.push_back(command); }
    std::vector<WatchCommand> Take() {
        std::vector<WatchCommand> taken;
        taken.swap(pending_);
        return taken;
    }

  private:
    std::vector<WatchCommand> pending_;
};

// Where a watch stands, for a view of it beside the frame (the page's).
struct WatchStatus {
    bool watching = false;  // false once the player has taken the game
    uint64_t tick = 0;      // the tick shown, from 1; 0 before the first
    uint64_t lastTick = 0;  // the recording's last
    int32_t score = 0;      // as the caption of the tick shown says it
    bool paused = false;
    int speed = 1;

    bool operator==(const WatchStatus&) const = default;
};

}  // namespace quarnel
