#!/usr/bin/env bash
# Measures the live game's running costs under Xvfb and prints them against their targets and
# beside those of a peer, ltris (Debian's falling-block game), run for the same time on an Xvfb
# of its own: CPU on the title and in play, the X server's CPU, peak memory, time to the first
# frame, and the tick cadence, also with two busy loops running beside the game.
#
#   bash tools/live-perf.sh [QUARNEL_BINARY]
#
# Without a binary it builds the Release game in build-release/. LIVEPERF_SECONDS (default 30)
# sets the length of each measuring window, LIVEPERF_STARTS (default 5) the number of starts
# timed, LIVEPERF_AUDIO an SDL audio driver for both games (by default SDL finds the machine's
# own), LIVEPERF_PEER=0 leaves ltris out. With LIVEPERF_AUDIO, the game also runs with that
# device and with none, side by side on two displays, on the title and paused, and the figures
# say how promptly its sound output stopped and started. The whole run takes about five
# minutes, six with LIVEPERF_AUDIO.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/install-deps.sh" @live-perf >&2

if (($#)); then
    binary=$(realpath "$1")
    [[ -x $binary ]] || { echo "live-perf: $1 is not an executable" >&2; exit 2; }
else
    # Build messages go to stderr, leaving stdout to the figures.
    cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUARNEL_TESTS=OFF >&2
    cmake --build "$root/build-release" --target quarnel >&2
    binary=$root/build-release/quarnel
fi

# In memory where there is a tmpfs: a tick log on a disk that other work keeps busy can
# stall the game in its writes.
tmp=${TMPDIR:-/tmp}
[[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
work=$(mktemp -d "$tmp/live-perf.XXXXXX")
servers=() measure_pid=
# shellcheck disable=SC2317  # run by the EXIT trap: shellcheck 0.9 takes the script's last exit for the end of it
cleanup() {
    if [[ -n $measure_pid ]]; then kill "$measure_pid" 2>/dev/null || true; fi
    # The measuring lists every program it starts here.
    if [[ -f $work/pids ]]; then
        while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$work/pids"
    fi
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# start_display NAME: an Xvfb with openbox; sets displays[NAME] to ":N:XVFB_PID".
declare -A displays
start_display() {
    local name=$1 xvfb_pid openbox_pid display
    # -displayfd lets the server pick a free display and tell us which.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/$name.display" \
        2>"$work/$name.xvfb.log" &
    xvfb_pid=$!
    servers+=("$xvfb_pid")
    for _ in $(seq 100); do
        [[ -s $work/$name.display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/$name.xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    [[ -s $work/$name.display ]] || { echo "live-perf: Xvfb did not start" >&2; exit 1; }
    display=":$(head -n1 "$work/$name.display")"
    # The game ticks only while its window has the focus, which a window manager hands out.
    DISPLAY=$display openbox --sm-disable >"$work/$name.openbox.log" 2>&1 &
    openbox_pid=$!
    servers+=("$openbox_pid")
    for _ in $(seq 100); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
            break
        sleep 0.1
    done
    displays[$name]="$display:$xvfb_pid"
}

start_display game
peer=()
if [[ ${LIVEPERF_PEER:-1} != 0 ]]; then
    start_display peer
    peer=(--peer-display "${displays[peer]}")
fi

sound=()
if [[ -n ${LIVEPERF_AUDIO:-} ]]; then
    start_display sound
    sound=(--sound-display "${displays[sound]}")
fi

echo "live-perf: $binary" >&2
# In the background, so that a signal reaches the trap at once rather than after the run.
python3 "$root/tools/liveperf/measure.py" --binary "$binary" --work "$work" \
    --display "${displays[game]}" "${peer[@]}" "${sound[@]}" --seconds "${LIVEPERF_SECONDS:-30}" \
    --starts "${LIVEPERF_STARTS:-5}" --audio "${LIVEPERF_AUDIO:-}" &
measure_pid=$!
status=0
wait "$measure_pid" || status=$?
measure_pid=
exit "$status"
