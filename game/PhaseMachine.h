#pragma once

#include "game/GameState.h"
#include "game/Random.h"
#include "platform/devices/Caption.h"
#include "platform/devices/InputStates.h"
#include "platform/devices/WaveList.h"

namespace quarnel {

// What a phase step may reach beyond GameState during one tick.
struct StepServices {
    InputStates input;  // the sample taken at the start of the tick
    RandomGenerator& random;
    WaveList& wave;
    Caption& caption;
};

// Runs the step of gs.Phase once; a phase outside 0..9 runs nothing.
void RunPhaseStep(GameState& gs, StepServices& services);

void SpawnStep(GameState& gs, RandomGenerator& random);
void LandStep(GameState& gs);
void TopCheckStep(GameState& gs);

}  // namespace quarnel
