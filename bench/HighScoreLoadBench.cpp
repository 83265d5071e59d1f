// How long the best score takes to load when the file is mostly blanks before the number: the
// rules make the game read them all. The files are sparse, so they cost no disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "score/HighScoreFile.h"

namespace {

namespace fs = std::filesystem;

void BM_LoadAfterBlanks(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "quarnel-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a scratch directory");
        return;
    }
    const fs::path file = fs::path(dir) / "score.atb";
    const auto blanks = static_cast<std::uintmax_t>(state.range(0)) << 20;
    { std::ofstream out(file, std::ios::binary); }
    fs::resize_file(file, blanks);
    std::ofstream(file, std::ios::binary | std::ios::app) << "\r\n12345\r\n";
    // Once beforehand, so that the file is in the page cache as a file just played from is.
    (void)quarnel::LoadHighScore(file);
    for (auto _ : state) {
        const auto loaded = quarnel::LoadHighScore(file);
        if (!loaded || *loaded != 12345) state.SkipWithError("the number was not read");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(blanks));
    fs::remove_all(dir);
}
// 1 MiB and 1 GiB of blanks before the number.
BENCHMARK(BM_LoadAfterBlanks)->Arg(1)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
