#include "game/LockStep.h"

#include <string>

#include "game/PieceCatalogue.h"

namespace quarnel {
namespace {

// A block that a turn near the top left above row 0 has no cell in the well: it is left out.
void WriteBlock(GameState& gs, int x, int y, uint8_t colour) {
    if (x >= 0 && x < WellColumns && y >= 0 && y < BoardRows) gs.Board[x][y] = colour;
}

}  // namespace

void LockStep(GameState& gs, Caption& caption) {
    if (!IsPieceType(gs.BF)) return;
    int x = 0, y = 0;
    BlockCell(gs, 0, x, y);
    WriteBlock(gs, x, y, gs.BlockColor[0]);
    // Kept: "The lock tick writes X/Y in the caption" (docs/fidelity.md)
    caption.SetCaption(std::to_string(int{gs.BX}) + "/" + std::to_string(int{gs.BY}));
    for (int slot = 1; slot < 4; ++slot) {
        BlockCell(gs, slot, x, y);
        WriteBlock(gs, x, y, gs.BlockColor[slot]);
    }
    // Kept: "The locked piece is drawn until the next spawn" (docs/fidelity.md)
    gs.Phase = psErase;
    gs.PendingPoints = 0;
}

}  // namespace quarnel
