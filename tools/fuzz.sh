#!/usr/bin/env bash
# Fuzzes the parsers of outside input (replay files, the score file, the command line, the
# settings file, game links) with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, SECONDS
# each (default 60).
# Each starts from its committed corpus, copied, so the committed one never grows. Prints the
# executions per target; fails if any target crashes, the input being kept in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/fuzz.sh [SECONDS]" >&2
    exit 2
fi
bash tools/install-deps.sh @fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUARNEL_FUZZ=ON -DQUARNEL_TESTS=OFF -DQUARNEL_WERROR=ON >/dev/null
cmake --build build-fuzz --target quarnel_fuzzers

# In memory where there is room: saving a score syncs the file to disk every time.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
symbolizer=$(command -v llvm-symbolizer || true)
versioned=(/usr/lib/llvm-*/bin/llvm-symbolizer)
[[ -z $symbolizer && -x ${versioned[0]} ]] && symbolizer=${versioned[0]}
[[ -n $symbolizer ]] && export ASAN_SYMBOLIZER_PATH=$symbolizer
failed=()
printf '%-12s %12s %10s %s\n' target executions exec/s result
for target in replay highscore commandline settings link; do
    cp -r "tests/fuzz/corpus/$target" "$scratch/$target"
    crashes=build-fuzz/crashes/$target
    mkdir -p "$crashes"
    log=build-fuzz/fuzz-$target.log
    # -timeout: an input that takes this long counts as a hang.
    if TMPDIR=$scratch "build-fuzz/tests/fuzz/quarnel_fuzz_$target" "$scratch/$target" \
        -dict="tests/fuzz/$target.dict" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$crashes/" >"$log" 2>&1; then
        result=ok
    else
        result="FAILED (see $log)"
        failed+=("$target")
    fi
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
    printf '%-12s %12s %10s %s\n' "$target" "$(stat number_of_executed_units)" \
        "$(stat average_exec_per_sec)" "$result"
done
if ((${#failed[@]})); then
    for target in "${failed[@]}"; do
        echo "== $target"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*fuzz: |artifact_prefix|Test unit written)' \
            "build-fuzz/fuzz-$target.log" || tail -20 "build-fuzz/fuzz-$target.log"
    done
    exit 1
fi
