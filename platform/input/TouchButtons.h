#pragma once

#include <cstdint>

#include "platform/devices/InputStates.h"

namespace quarnel {

// The buttons a touch screen shows, by their bit in the mask the page reports.
enum TouchButton : uint8_t {
    tbMoveLeft = 0,
    tbMoveRight = 1,
    tbSoftDrop = 2,
    tbTurnAnticlockwise = 3,
    tbTurnClockwise = 4,
};

inline constexpr int TouchButtonCount = 5;

// On-screen buttons as held states, read once a tick as keys are: a button held counts for
// as many ticks as it is held. A finger is often lifted within the 125 ms between two ticks,
// so a press that began and ended since the last tick counts as held for the next one.
class TouchButtons {
  public:
    // The buttons held now, a bit each; bits beyond the last button are left out.
    void Hold(uint32_t mask) {
        mask &= (uint32_t{1} << TouchButtonCount) - 1;
        pressed_ |= mask & ~held_;
        held_ = mask;
    }

    // What a tick reads: the buttons held now, and those pressed since the last Take.
    InputStates Take() {
        static constexpr InputState States[TouchButtonCount] = {stLeft, stRight, stDown, stButton1,
                                                                stButton2};
        const uint32_t seen = held_ | pressed_;
        pressed_ = 0;
        InputStates states;
        for (int b = 0; b < TouchButtonCount; ++b)
            if ((seen >> b) & 1u) states.Set(States[b]);
        return states;
    }

  private:
    uint32_t held_ = 0;
    uint32_t pressed_ = 0;
};

}  // namespace quarnel
