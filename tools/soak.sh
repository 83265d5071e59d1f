#!/usr/bin/env bash
# The long soak: random play for TICKS ticks (default 1000000) in the sanitizer build, checking
# after every tick what the 100000-tick test checks (it is that test, run longer). Prints the
# ticks run, the time taken and the ticks per second, or the invariant that broke and when.
set -euo pipefail
cd "$(dirname "$0")/.."
ticks=${1:-1000000}
if [[ ! $ticks =~ ^[0-9]+$ ]] || ((ticks < 100000)); then
    echo "usage: tools/soak.sh [TICKS], TICKS at least 100000" >&2
    exit 2
fi
bash tools/install-deps.sh cmake ninja-build g++ libgtest-dev libsdl2-dev libsdl2-mixer-dev libexpected-dev libtoml11-dev
bash tools/build-sanitize.sh quarnel_rules_tests
log=build-sanitize/soak.log
start=$(date +%s%N)
status=0
QUARNEL_SOAK_TICKS=$ticks ASAN_OPTIONS=detect_leaks=1 build-sanitize/tests/quarnel_rules_tests \
    --gtest_filter=PhaseMachineTest.LongRandomPlayKeepsTheInvariants >"$log" 2>&1 || status=$?
ms=$((($(date +%s%N) - start) / 1000000))
# A test renamed away would run nothing and pass.
passed='^\[       OK \] PhaseMachineTest.LongRandomPlayKeepsTheInvariants'
if ((status != 0)) || ! grep -q "$passed" "$log"; then
    echo "soak FAILED after $((ms / 1000)) s:"
    grep -v -E '^(\[|Note: Google Test filter|Running main)' "$log"
    exit 1
fi
printf 'soak: %d ticks in %d.%03d s, %d ticks/s, every invariant held\n' \
    "$ticks" $((ms / 1000)) $((ms % 1000)) $((ticks * 1000 / (ms > 0 ? ms : 1)))
