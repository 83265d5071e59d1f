#pragma once

#include "game/GameState.h"
#include "platform/devices/InputStates.h"
#include "platform/devices/WaveList.h"

namespace quarnel {

// The sequences around a game.
void ShutterStep(GameState& gs, GamePhase next, WaveList& wave);
void TitleStep(GameState& gs, InputStates input);
void ResetGame(GameState& gs);

}  // namespace quarnel
