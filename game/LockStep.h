/*
 * Declares the step that writes the landed piece into the well.
 */
#pragma once

#include "game/GameState.h"
#include "platform/devices/Caption.h"

namespace quarnel {

void LockStep(GameState& gs, Caption& caption);

}  // namespace quarnel
