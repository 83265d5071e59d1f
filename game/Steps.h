#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// "POINT:<Score>HIGH:<HighScore>BF:<BF>/BX:<BX>/BY:<BY>/BYC:<BYC>", written without
// allocating, as it is on every tick.
class StatusCaption {
  public:
    explicit StatusCaption(const GameState& gs);
    std::string_view Text() const { return {text_, size_}; }

  private:
    char text_[96];  // the fixed words and six numbers of at most 11 characters each
    size_t size_;
};

void SpawnStep(GameState& gs, RandomGenerator& random);
void LandStep(GameState& gs);
void TopCheckStep(GameState& gs);

// Piece control.
void FallStep(GameState& gs, InputStates input, WaveList& wave);
void SlideStep(GameState& gs, InputStates input);
void FallIfDue(GameState& gs);
void MoveSideways(GameState& gs, int direction);  // +1 right, -1 left
void TurnPiece(GameState& gs, bool clockwise, WaveList& wave);
void SoftDrop(GameState& gs);

// Locking, erasing and scoring.
void LockStep(GameState& gs, Caption& caption);
void EraseStep(GameState& gs, WaveList& wave);

// The sequences around a game.
void ShutterStep(GameState& gs, GamePhase next, WaveList& wave);
void TitleStep(GameState& gs, InputStates input);
void ResetGame(GameState& gs);

}  // namespace quarnel
