// A watch's seek across a ten-minute game (4,800 ticks): the game played again from its start
// without frame, sound or caption, then the tick sought shown. Held under 100 ms; the page
// runs the same code, compiled to WebAssembly.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/HeadlessProgram.h"
#include "app/Watch.h"
#include "replay/ReplayFile.h"

namespace quarnel::bench {
namespace {

constexpr uint64_t TenMinutes = 4800;

// Moves, drops and turns held for short spells, the start button among them, so that the
// games go on one after another.
Replay TenMinuteGame() {
    Replay replay;
    replay.seed = 20261213;
    uint64_t state = 0x9E3779B97F4A7C15u;
    const auto below = [&](uint32_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state % n);
    };
    for (uint64_t ticks = 0; ticks < TenMinutes;) {
        InputStates held;
        for (const InputState s : {stLeft, stRight, stDown, stButton1, stButton2})
            if (below(4) == 0) held.Set(s);
        const uint32_t repeat = std::min<uint64_t>(1 + below(8), TenMinutes - ticks);
        replay.lines.push_back({repeat, held});
        ticks += repeat;
    }
    return replay;
}

void SeekAcrossTenMinutes(benchmark::State& state) {
    const Replay replay = TenMinuteGame();
    NullSurface surface;
    NullImageList pictures;
    RecordingWaveList waves;
    RecordingCaption caption;
    ScriptedInput player;
    StderrErrorBox box;
    TickTimer timer;
    SilentSoundDevice sound;
    GameState game{};
    ReplayThenPlayer input(player, &replay);
    WatchGates gates(surface, pictures, waves, caption);
    TForm1 form(game, {gates.Screen(), gates.Pictures(), timer, input, gates.Waves(), sound},
                {gates.Captions(), box, box}, "/nonexistent/quarnel/score.atb");
    form.FormCreate(*replay.seed);
    GameTape tape;
    Watch watch({form, game, input, gates}, replay.TickCount(), 1, &tape);
    // The worst: from the last tick back to the last but one, the whole game again.
    watch.Seek(TenMinutes, [](uint64_t) {});
    for (auto _ : state) {
        watch.Seek(TenMinutes - 1, [](uint64_t) {});
        watch.StepForward([](uint64_t) {});
    }
}

}  // namespace

void RegisterWatchBenchmarks() {
    benchmark::RegisterBenchmark("WatchSeekAcrossTenMinutes", SeekAcrossTenMinutes)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace quarnel::bench
