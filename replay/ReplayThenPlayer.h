#pragma once

#include <optional>

#include "platform/devices/InputDevice.h"
#include "replay/ReplayFile.h"

namespace quarnel {

// Input that plays a recorded game first and hands over to the player when it has run out.
// Keeps a reference to the replay, which must outlive it.
class ReplayThenPlayer final : public InputDevice {
  public:
    // With no replay the player has the game from the first tick.
    ReplayThenPlayer(InputDevice& player, const Replay* replay) : player_(player), replay_(replay) {
        if (replay) cursor_.emplace(*replay);
    }

    void Update() override {
        // The player's devices are read all along, so that the taps made while the recording
        // plays are not saved up for the first tick that is the player's; not while a watch
        // plays its recording again in a moment.
        if (!quiet_) player_.Update();
        if (cursor_ && !cursor_->AtEnd()) {
            states_ = cursor_->Next();
            return;
        }
        states_ = player_.States();
    }
    InputStates States() const override { return states_; }

    // The recording again from its first tick.
    void Rewind() {
        if (replay_) cursor_.emplace(*replay_);
    }
    // The player has the game from the next tick on; the rest of the recording is dropped.
    void HandOver() { cursor_.reset(); }
    // Whether the ticks from now on are the player's.
    bool PlayerHas() const { return !cursor_ || cursor_->AtEnd(); }
    // While quiet, the player's devices are left unread.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    InputDevice& player_;
    const Replay* replay_;
    std::optional<ReplayCursor> cursor_;
    InputStates states_;
    bool quiet_ = false;
};

}  // namespace quarnel
