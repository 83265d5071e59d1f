// The cost of composing one 640 x 480 frame, for frames from the title to a full well: as the
// game composes it now, as it did before (SDL's fill and a blit of every draw), and the limit
// it is held against, a memcpy of one screen of pixels plus the bytes of the smaller pictures
// drawn over it, from a warm cache.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/SdlBlitPictures.h"
#include "game/PieceCatalogue.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/Frame.h"
#include "render/PictureCatalogue.h"

namespace quarnel::bench {
namespace {

GameState FullWell(GamePhase phase, int byc) {
    GameState gs{};
    for (int x = 0; x < WellColumns; ++x)
        for (int y = 0; y < BoardRows; ++y)
            gs.Board[x][y] = static_cast<uint8_t>((x + y) % 3);
    for (int y = 0; y < BoardRows; ++y)
        gs.Board[8][y] = EmptyCell;
    gs.BF = 1;
    gs.BX = 3;
    gs.BY = 1;
    gs.BlockColor = {0, 1, 2, 0};
    gs.Phase = phase;
    gs.BYC = static_cast<int8_t>(byc);
    gs.Score = 9876543;
    return gs;
}

GameState HalfWell() {
    GameState gs{};
    ClearBoard(gs);
    for (int x = 0; x < WellColumns; ++x)
        for (int y = 7; y < BoardRows; ++y)
            gs.Board[x][y] = static_cast<uint8_t>((x * 7 + y) % 3);
    gs.BF = 9;
    gs.BX = 4;
    gs.BY = 3;
    gs.BlockColor = {2, 1, 0, 2};
    gs.Phase = psFall;
    gs.Score = 4321;
    return gs;
}

GameState Title() {
    GameState gs{};
    ClearBoard(gs);
    gs.Phase = psTitle;
    return gs;
}

struct FrameCase {
    const char* name;
    GameState gs;
};

std::vector<FrameCase> Frames() {
    return {
        {"play_full_well", FullWell(psFall, 0)},
        {"play_half_well", HalfWell()},
        {"title", Title()},
        {"shutter_closed_over_title", FullWell(psStart, 20)},
        {"shutter_half_down_over_well", FullWell(psGameOver, 10)},
        {"shutter_half_up_over_title", FullWell(psGameOver, 40)},
    };
}

// Counts what a frame asks for: the bytes of all its draws, and of the draws of pictures
// smaller than the screen, each as far as it lies on the screen.
class ByteCount final : public Surface, public ImageList {
  public:
    void FillSurface(uint16_t) override { all += ScreenBytes; }
    void FlipSurface() override {}
    void DrawPattern(int item, int x, int y, int pattern) override {
        if (item < 0 || item >= PictureItemCount) return;
        const PatternGrid grid = PictureCatalogue[item].Patterns();
        if (!grid.Has(pattern)) return;
        const int w = std::min(x + grid.width, ScreenWidth) - std::max(x, 0);
        const int h = std::min(y + grid.height, ScreenHeight) - std::max(y, 0);
        if (w <= 0 || h <= 0) return;
        all += 2LL * w * h;
        if (grid.width < ScreenWidth || grid.height < ScreenHeight) smaller += 2LL * w * h;
    }
    static constexpr long long ScreenBytes = 2LL * ScreenWidth * ScreenHeight;
    long long all = 0;
    long long smaller = 0;
};

ByteCount Count(const GameState& gs) {
    ByteCount count;
    BeginFrame(count, count);
    FinishFrame(gs, count, count);
    return count;
}

void SetCounters(benchmark::State& state, const GameState& gs) {
    const ByteCount bytes = Count(gs);
    state.counters["asked_bytes"] = static_cast<double>(bytes.all);
    state.counters["limit_bytes"] = static_cast<double>(ByteCount::ScreenBytes + bytes.smaller);
}

void Now(benchmark::State& state, const GameState& gs) {
    SdlSurface surface;
    SdlImageList pictures(surface, PictureSources());
    for (auto _ : state) {
        BeginFrame(surface, pictures);
        FinishFrame(gs, surface, pictures);
        // Taken as if changed from outside, so that the next frame is composed in full rather
        // than recognised as this one again.
        benchmark::DoNotOptimize(surface.Pixels().pixels);
        benchmark::ClobberMemory();
    }
    SetCounters(state, gs);
}

void Before(benchmark::State& state, const GameState& gs) {
    SdlBlitPictures blits;
    for (auto _ : state) {
        BeginFrame(blits, blits);
        FinishFrame(gs, blits, blits);
        benchmark::DoNotOptimize(blits.Pixels().pixels);
        benchmark::ClobberMemory();
    }
    SetCounters(state, gs);
}

void Limit(benchmark::State& state, const GameState& gs) {
    const ByteCount bytes = Count(gs);
    const auto size = static_cast<size_t>(ByteCount::ScreenBytes + bytes.smaller);
    std::vector<char> from(size, 1), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, gs);
}

}  // namespace

void RegisterFrameBenchmarks() {
    for (const FrameCase& frame : Frames()) {
        const std::string name = std::string("Frame/") + frame.name;
        const GameState gs = frame.gs;
        benchmark::RegisterBenchmark((name + "/now").c_str(), [gs](benchmark::State& s) {
            Now(s, gs);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/before").c_str(), [gs](benchmark::State& s) {
            Before(s, gs);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/limit").c_str(), [gs](benchmark::State& s) {
            Limit(s, gs);
        })->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace quarnel::bench
