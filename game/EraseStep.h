#pragma once

#include "game/GameState.h"
#include "platform/devices/WaveList.h"

namespace quarnel {

// One erasing pass. Its points wait in PendingPoints: the score grows once the erasing is over.
void EraseStep(GameState& gs, WaveList& wave);

}  // namespace quarnel
