#include <benchmark/benchmark.h>

namespace quarnel::bench {
void RegisterTickBenchmarks();
void RegisterFrameBenchmarks();
void RegisterWatchBenchmarks();
}  // namespace quarnel::bench

// Registers the tick, frame and watch benchmarks, then lets the benchmark library take its flags
// and run them. Any argument it does not recognise ends the run with status 1.
int main(int argc, char** argv) {
    quarnel::bench::RegisterTickBenchmarks();
    quarnel::bench::RegisterFrameBenchmarks();
    quarnel::bench::RegisterWatchBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
