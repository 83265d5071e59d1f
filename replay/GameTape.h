#pragma once

#include <cstdint>
#include <vector>

#include "platform/devices/InputStates.h"
#include "replay/ReplayFile.h"

namespace quarnel {

// Every tick's held states since a fresh start, and where the game now being played began:
// the last time the title came back. A game cut there stands alone, as the generator is a plain
// 32-bit state: a replay that starts from it with that state as its seed plays the same pieces
// to the same score. (Behind the shutter the rules leave the last piece's numbers, which a fresh
// start does not have: until its first piece has locked, the cut game's caption and trace show
// a fresh start's numbers there; every frame, sound and score is the game's own throughout.)
class GameTape {
  public:
    // A fresh start at the title, the generator at `random`.
    void Start(uint32_t random);
    // One tick, with whether the title was up before it and the generator's state then.
    void Add(InputStates held, bool titleBefore, uint32_t randomBefore);

    const std::vector<InputStates>& Ticks() const { return ticks_; }
    // The game from its title to the last tick added, as a replay that plays it from a fresh
    // start.
    Replay Game() const;
    // Which game since the fresh start it is, from 1.
    int GameNumber() const { return games_; }

  private:
    std::vector<InputStates> ticks_;
    size_t cut_ = 0;  // the first tick of the title the game began at
    uint32_t cutRandom_ = 0;
    bool lastAtTitle_ = false;
    int games_ = 1;
};

}  // namespace quarnel
