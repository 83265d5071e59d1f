#pragma once

#include <cstdint>

#include "platform/devices/InputStates.h"

namespace quarnel {

// An axis as the game sees it: -1000..+1000 with 0 at the centre, and 0 anywhere within
// half the travel, so a stick counts as pushed only beyond that.
inline constexpr int AxisRange = 1000;
inline constexpr int AxisDeadZonePercent = 50;
int AxisPosition(int16_t raw);

// The ways a hat or a D-pad is pushed; two at once on the diagonals.
struct Directions {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

// One reading of the first joystick: its X and Y positions, buttons 1..32 as bits 0..31, and
// its hats taken together.
struct JoystickReading {
    int x = 0;
    int y = 0;  // below 0 is pushed up
    uint32_t buttons = 0;
    Directions hat{};
};

// What a pad known as a game controller adds to its joystick reading, in the layout every
// such pad is mapped to: the left stick, the D-pad, and the bottom and right face buttons
// (A and B on an Xbox pad).
struct ControllerReading {
    int leftX = 0;
    int leftY = 0;  // below 0 is pushed up
    Directions dpad{};
    bool south = false;
    bool east = false;
};

InputStates StatesFromJoystick(const JoystickReading& stick);
InputStates StatesFromController(const ControllerReading& pad);

}  // namespace quarnel
