#pragma once

#include "platform/devices/InputStates.h"

namespace quarnel {

// What the page's touch buttons hold for this tick, taps since the last tick included.
InputStates TakeTouchStates();

}  // namespace quarnel
