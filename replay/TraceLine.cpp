/*
 * Builds one tick's trace line straight into the caller's buffer, advancing a write pointer: the
 * tick, the caption, then the numbered fields of the game state, the sound names and the board.
 * Nothing here checks space; the caller gives room for TraceLineBound bytes.
 */
#include "replay/TraceLine.h"

#include <algorithm>

#include "game/WaveItems.h"

namespace quarnel {
namespace {

// " name=value"; `field` is the blank, the name and the '='.
char* WriteField(char* out, std::string_view field, int64_t value) {
    return WriteDecimal(WriteText(out, field), value);
}

char CellChar(uint8_t code) {
    // Each cell takes one byte: '.' for an empty cell, a digit for codes 0 to 2 (code 1 gives
    // '1'), '?' for any other code.
    if (code == EmptyCell) return '.';
    return code <= 2 ? static_cast<char>('0' + code) : '?';
}

}  // namespace

char* WriteTraceLine(char* out, uint64_t tick, std::string_view caption, const GameState& gs,
                     std::span<const int> waves) {
    out = WriteDecimal(out, tick);
    *out++ = ' ';
    out = WriteText(out, caption);
    out = WriteField(out, " ph=", gs.Phase);
    out = WriteField(out, " BF=", gs.BF);
    out = WriteField(out, " BX=", gs.BX);
    out = WriteField(out, " BY=", gs.BY);
    out = WriteField(out, " BYC=", gs.BYC);
    out = WriteText(out, " col=");
    // The colours run together with no separator, one decimal per colour.
    for (uint8_t colour : gs.BlockColor)
        out = WriteDecimal(out, unsigned{colour});
    out = WriteField(out, " act=", gs.CanAct);
    out = WriteField(out, " er=", gs.EraseCount);
    out = WriteField(out, " sc=", gs.Score);
    out = WriteField(out, " pp=", gs.PendingPoints);
    out = WriteField(out, " hi=", gs.HighScore);
    out = WriteText(out, " snd=");
    // A '-' keeps the field from being empty when no sound played.
    if (waves.empty()) *out++ = '-';
    for (size_t i = 0; i < waves.size(); ++i) {
        if (i) *out++ = ',';
        out = WriteText(out, WaveItemName(waves[i]));
    }
    out = WriteText(out, " board=");
    // Columns are separated by '/', and each column gives one character per cell.
    for (int x = 0; x < BoardColumns; ++x) {
        if (x) *out++ = '/';
        out = std::transform(gs.Board[x].begin(), gs.Board[x].end(), out, CellChar);
    }
    return out;
}

}  // namespace quarnel
