#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/GameState.h"

namespace quarnel {

// The most bytes WriteTraceLine writes for a caption of `captionSize` bytes and `waveCount`
// sounds.
constexpr size_t TraceLineBound(size_t captionSize, size_t waveCount) {
    // The tick, the numbered fields, colours and board; each sound's name and comma.
    return 512 + captionSize + 16 * waveCount;
}

// Writes one tick's trace line, without its draw list or line end, from `out` on; returns
// where it ends. "<n> <caption> ph=.. BF=.. BX=.. BY=.. BYC=.. col=.... act=.. er=.. sc=.. pp=..
// hi=.. snd=.. board=..". Room for TraceLineBound bytes is the caller's to give.
char* WriteTraceLine(char* out, uint64_t tick, std::string_view caption, const GameState& gs,
                     std::span<const int> waves);

// Writes the decimal text of `value`, as every number in the trace is written; returns where
// it ends. Room for 20 characters is the caller's to give.
template <typename Int>
char* WriteDecimal(char* out, Int value) {
    return std::to_chars(out, out + 20, value).ptr;
}

inline char* WriteText(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

}  // namespace quarnel
