/*
 * Turns raw joystick and game-controller readings into the game's held input states. A stick past
 * its dead zone or a hat or D-pad push holds a direction, and buttons hold button states.
 * AxisPosition scales a raw axis to the game's range.
 */
#include "platform/input/JoystickBinding.h"

#include <algorithm>
#include <cstdlib>

namespace quarnel {
namespace {

void HoldDirections(InputStates& states, int x, int y, const Directions& pushed) {
    states.Set(stLeft, x < 0 || pushed.left);
    states.Set(stRight, x > 0 || pushed.right);
    states.Set(stUp, y < 0 || pushed.up);
    states.Set(stDown, y > 0 || pushed.down);
}

}  // namespace

int AxisPosition(int16_t raw) {
    // Raw 32767 scales to 1000 and raw -32768 to -1000. A position of 500 or less either way is 0:
    // raw 16384 gives 500, which is 0. So the stick counts only past half its travel.
    const int position = std::clamp(raw * AxisRange / 32767, -AxisRange, AxisRange);
    return std::abs(position) * 100 <= AxisRange * AxisDeadZonePercent ? 0 : position;
}

InputStates StatesFromJoystick(const JoystickReading& stick) {
    InputStates states;
    HoldDirections(states, stick.x, stick.y, stick.hat);
    for (int button = 1; button <= 32; ++button)
        states.Set(ButtonState(button), (stick.buttons >> (button - 1)) & 1u);
    return states;
}

InputStates StatesFromController(const ControllerReading& pad) {
    InputStates states;
    HoldDirections(states, pad.leftX, pad.leftY, pad.dpad);
    states.Set(stButton1, pad.south);
    states.Set(stButton2, pad.east);
    return states;
}

}  // namespace quarnel
