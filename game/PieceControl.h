/*
 * Declares the per-tick fall and slide steps and the moves they call; CanAct, cleared by each
 * move, keeps later actions in a tick from running.
 */
#pragma once

#include "game/GameState.h"
#include "platform/devices/InputStates.h"
#include "platform/devices/WaveList.h"

namespace quarnel {

void FallStep(GameState& gs, InputStates input, WaveList& wave);
void SlideStep(GameState& gs, InputStates input);
void FallIfDue(GameState& gs);
void MoveSideways(GameState& gs, int direction);  // +1 right, -1 left
void TurnPiece(GameState& gs, bool clockwise, WaveList& wave);
void SoftDrop(GameState& gs);

}  // namespace quarnel
