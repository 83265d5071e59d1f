// The cost of one tick of the headless program: the rules alone, as they run now that a frame
// nobody sees is left out, and as they ran before, walking every frame's draws into nothing;
// and a tick that composes its frame, now and with SDL's fill and blits as before.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/HeadlessProgram.h"
#include "bench/SdlBlitPictures.h"
#include "platform/sdl/SdlImageList.h"
#include "platform/sdl/SdlSurface.h"
#include "render/PictureCatalogue.h"

namespace quarnel::bench {
namespace {

// What a player holds, tick by tick: short spells of moves, drops and turns drawn from a fixed
// seed, with the start button among them, so that the games go on one after another.
class PlayingInputs {
  public:
    InputStates Next() {
        if (left_ == 0) {
            left_ = 1 + Below(12);
            held_ = InputStates{};
            const uint32_t pick = Below(100);
            if (pick < 30) {
            } else if (pick < 50) {
                held_.Set(stDown);
            } else if (pick < 62) {
                held_.Set(stLeft);
            } else if (pick < 74) {
                held_.Set(stRight);
            } else if (pick < 80) {
                held_.Set(stButton1);
            } else if (pick < 86) {
                held_.Set(stButton2);
            } else if (pick < 93) {
                held_.Set(pick < 90 ? stLeft : stRight);
                held_.Set(stDown);
            } else {
                held_.Set(stUp);
            }
        }
        --left_;
        return held_;
    }

  private:
    uint32_t Below(uint32_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ % n);
    }
    uint64_t state_ = 0x9E3779B97F4A7C15u;
    uint32_t left_ = 0;
    InputStates held_;
};

class SilentErrors final : public ErrorBox {
  public:
    void ShowError(std::string_view, std::string_view) override {}
};

// Draws into nothing, yet as if seen: the frame is walked as before.
class NowhereSeen final : public ImageList {
  public:
    void DrawPattern(int, int, int, int) override {}
};

void RunTicks(benchmark::State& state, Surface& surface, ImageList& pictures) {
    SilentErrors errors;
    HeadlessProgram program(surface, pictures, errors, "/nonexistent/score.atb");
    program.form.FormCreate(12345);
    PlayingInputs inputs;
    for (auto _ : state) {
        program.Tick(inputs.Next());
        benchmark::DoNotOptimize(program.game);
    }
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Tick_RulesAlone_now(benchmark::State& state) {
    NullSurface surface;
    NullImageList pictures;
    RunTicks(state, surface, pictures);
}

void BM_Tick_RulesAlone_before(benchmark::State& state) {
    NullSurface surface;
    NowhereSeen pictures;
    RunTicks(state, surface, pictures);
}

void BM_Tick_ComposingFrames_now(benchmark::State& state) {
    SdlSurface surface;
    SdlImageList pictures(surface, PictureSources());
    RunTicks(state, surface, pictures);
}

void BM_Tick_ComposingFrames_before(benchmark::State& state) {
    SdlBlitPictures blits;
    RunTicks(state, blits, blits);
}

}  // namespace

void RegisterTickBenchmarks() {
    benchmark::RegisterBenchmark("Tick/rules_alone/now", BM_Tick_RulesAlone_now)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("Tick/rules_alone/before", BM_Tick_RulesAlone_before)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("Tick/composing_frames/now", BM_Tick_ComposingFrames_now)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tick/composing_frames/before", BM_Tick_ComposingFrames_before)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace quarnel::bench
