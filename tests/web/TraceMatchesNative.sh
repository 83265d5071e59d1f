#!/usr/bin/env bash
# The WebAssembly program under node against the native one, run headless on the same command
# lines, each in a directory of its own: the trace (with and without the draw lists), the
# frames, what goes to stderr, the exit status and the score.atb left behind must all be the
# same byte for byte. Replays: the demo, a long game of random inputs, and a broken file.
#
# Usage: TraceMatchesNative.sh NATIVE-QUARNEL QUARNEL-NODE.JS SOURCE-DIR
set -euo pipefail
# The WebAssembly program has no umask of its own and makes files as under the usual one.
umask 022

native=$(readlink -f -- "$1")
wasm=$(readlink -f -- "$2")
source_dir=$(readlink -f -- "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-web-trace.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
failures=0
passes=0

# A long game of held inputs drawn at random, the same on every run: runs of 1 to 20 ticks
# holding nothing, one direction, a turn or a drop, or two at once.
awk 'BEGIN {
    srand(20260101)
    split("- stLeft stRight stDown stButton1 stButton2 stUp", name, " ")
    print "seed 2718281828"
    for (ticks = 0; ticks < 30000;) {
        n = 1 + int(rand() * 20)
        a = name[1 + int(rand() * 7)]
        b = name[2 + int(rand() * 6)]
        held = (a == "-" || a == b || rand() < 0.7) ? a : a " " b
        print n "* " held
        ticks += n
    }
}' >"$work/random.qrp"
printf 'seed 1\n3* stLeft\n2* stNoSuchState\n' >"$work/broken.qrp"
cp "$source_dir/replays/demo.qrp" "$work/demo.qrp"

# Runs both programs with the given arguments (paths relative to $work) and compares all
# they leave. A score.atb given as the first argument "score=TEXT" is placed beforehand.
check() {
    local name=$1
    shift
    local score=
    if [[ $1 == score=* ]]; then
        score=${1#score=}
        shift
    fi
    local side
    for side in native wasm; do
        # Both run in the same directory, since messages name the files by their full paths.
        local dir="$work/run"
        mkdir "$dir"
        [[ -z $score ]] || printf '%b' "$score" >"$dir/score.atb"
        local status=0
        if [[ $side == native ]]; then
            (cd "$dir" && "$native" "$@") >"$work/stdout" 2>"$work/stderr" || status=$?
        else
            (cd "$dir" && node "$wasm" "$@") >"$work/stdout" 2>"$work/stderr" || status=$?
        fi
        echo "$status" >"$work/status"
        # The files' modes count too: a score.atb made unreadable is no score kept.
        (cd "$dir" && find . -printf '%p %M\n' | sort) >"$work/modes"
        mv "$work/stdout" "$work/stderr" "$work/status" "$work/modes" "$dir/"
        mv "$dir" "$work/$name.$side"
    done
    if diff -r "$work/$name.native" "$work/$name.wasm" >"$work/$name.diff"; then
        echo "PASS: $name ($(wc -l <"$work/$name.native/stdout") trace lines)"
        passes=$((passes + 1))
    else
        echo "FAIL: $name: the WebAssembly program differs from the native one"
        head -c 4000 "$work/$name.diff" | sed 's/^/   | /'
        failures=$((failures + 1))
    fi
}

check demo --headless --replay ../demo.qrp --trace -
check demo-draws --headless --replay ../demo.qrp --trace - --trace-draws
check demo-frames score='1234\r\n' --headless --replay ../demo.qrp --ticks 150 --frames frames
check random --headless --replay ../random.qrp --trace -
check random-draws score='99999\r\n' --headless --replay ../random.qrp --trace - --trace-draws
check random-file --headless --replay ../random.qrp --ticks 2000 --trace trace.txt --seed 7
check unreadable-score score='12,345\r\n' --headless --replay ../demo.qrp --ticks 5 --trace -
check broken-replay --headless --replay ../broken.qrp --trace -
check no-replay --headless --replay missing.qrp --trace -
check bad-arguments --headless --ticks many

# A run that made no trace at all would make every comparison pass: make sure one did.
[[ $(wc -l <"$work/random-draws.native/stdout") -ge 30000 ]] || {
    echo "FAIL: the random replay's trace is short"
    failures=$((failures + 1))
}
echo "$passes passed, $failures failed"
((failures == 0))
