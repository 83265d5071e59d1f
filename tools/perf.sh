#!/usr/bin/env bash
# Measures the headless game and the frame composition and prints them against their targets,
# beside the cost of the code before they were brought down, measured in the same run:
# the Google Benchmark in bench/ (ticks of the rules alone, frames against their limit), then the
# command line on a replay that keeps playing, with and without its trace, and its memory.
#
#   bash tools/perf.sh
#
# The code before is PERF_BASE (a git revision, by default the one this work started from),
# built once into build-perf/base. PERF_RUNS (default 3) sets how often each command runs; the
# median counts. The whole run takes a few minutes, most of it building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base_rev=${PERF_BASE:-82f874f}

bash "$root/tools/install-deps.sh" cmake ninja-build g++ libsdl2-dev libsdl2-mixer-dev libexpected-dev libtoml11-dev \
    libbenchmark-dev python3 >&2

# Build messages go to stderr, leaving stdout to the figures.
cmake -S "$root" -B "$root/build-perf/now" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUARNEL_TESTS=OFF -DQUARNEL_BENCH=ON >&2
cmake --build "$root/build-perf/now" --target quarnel quarnel_bench >&2

base=$root/build-perf/base
if [[ ! -x $base/build/quarnel || $(cat "$base/revision" 2>/dev/null) != "$base_rev" ]]; then
    rm -rf "$base"
    mkdir -p "$base/src"
    git -C "$root" archive "$base_rev" | tar -x -C "$base/src"
    cmake -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUARNEL_TESTS=OFF >&2
    cmake --build "$base/build" --target quarnel >&2
    echo "$base_rev" >"$base/revision"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/perf.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/perf/measure.py" --now "$root/build-perf/now" --base "$base/build/quarnel" \
    --base-revision "$base_rev" --work "$work" --runs "${PERF_RUNS:-3}" \
    --replay-maker "$root/tools/perf/replay.py"
