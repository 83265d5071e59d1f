#pragma once

#include <cstdint>
#include <filesystem>

#include "game/GameState.h"
#include "game/Random.h"
#include "platform/devices/Caption.h"
#include "platform/devices/ErrorBox.h"
#include "platform/devices/InputDevice.h"
#include "platform/devices/SoundDevice.h"
#include "platform/devices/Surface.h"
#include "platform/devices/TickTimer.h"
#include "platform/devices/WaveList.h"

namespace quarnel {

// Kept: "The old names" (docs/fidelity.md)
// The main form: it owns no game data, only the way to the devices, and runs the game's
// life through its three handlers.
class TForm1 {
  public:
    // The six components, in creation order.
    struct Components {
        Surface& DXDraw;
        ImageList& List;
        TickTimer& Timer;
        InputDevice& DXInput;
        WaveList& Wave;
        SoundDevice& Sound;
    };
    struct Window {
        Caption& caption;
        ErrorBox& errors;   // the box the player sees
        ErrorBox& console;  // for what no one is waiting to read: standard error
    };

    // Who asked for the close: the player can be asked to try again, the system (a signal at
    // logout, Ctrl-C) will not wait for an answer.
    enum class CloseSource { Player, System };
    struct CloseResult {
        bool closes;  // false: the close is abandoned and the game goes on
        bool saved;   // false when the best score could not be written
    };

    TForm1(GameState& game, Components components, Window window,
           std::filesystem::path highScoreFile);

    // One tick: input, status caption, frame begun, one phase step, frame finished; the frame
    // is left out when neither the surface nor the pictures are seen.
    void TimerTimer();
    // Seeds the generator, loads the high score and sets the game at the title.
    void FormCreate(uint32_t seed);
    // Kept: "TForm1::TouchCheck has no caller" (docs/fidelity.md)
    // The collision test, a method of the form as the game has always had it; the rules call
    // the same test on GameState directly.
    bool TouchCheck(uint8_t type) const;
    // Saves the high score. The first failed save of a player's close abandons it; after that,
    // and for the system, the close goes on. A file that could not be read at the start is
    // left as it was, never overwritten.
    CloseResult FormClose(CloseSource source = CloseSource::Player);

    // The generator as it stands, and set again: a game taken up from a state saved before
    // (a watch's seek plays its recording again from the start).
    uint32_t RandomState() const { return random_.CurrentSeed(); }
    void SetRandomState(uint32_t state) { random_.Seed(state); }

    // The components, in creation order.
    Surface& DXDraw;
    ImageList& List;
    TickTimer& Timer;
    InputDevice& DXInput;
    WaveList& Wave;
    SoundDevice& Sound;  // the device Wave plays on, the form's as its other components are

  private:
    GameState& game_;
    Window window_;
    std::filesystem::path highScoreFile_;
    RandomGenerator random_;
    bool keepHighScoreFile_ = false;  // it exists but could not be read: never written
    bool saveFailed_ = false;
};

// Milliseconds since midnight UTC: the seed of a game started without one.
uint32_t SeedFromTimeOfDay();

}  // namespace quarnel
