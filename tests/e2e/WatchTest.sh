#!/usr/bin/env bash
# A recording watched on a private X display: at 16 ticks a tick every tick's caption is the
# headless replay's; paused, Home and "." show the first and second ticks again; T hands the game over
# there, and the new recording (the recording's first ticks, then the player's) replays as the
# game was shown.
#
# Usage: WatchTest.sh PATH-TO-QUARNEL
# Needs what LiveGameTest.sh needs; without it the test is skipped (exit status 77).
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
begin_game_test WatchOnX "$@"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo

game_folder
printf '0\r\n' >"$gamedir/score.atb"
cp -- "$here/../../replays/demo.qrp" "$gamedir/demo.qrp"

# compare TRACE FROM: the captions logged from line FROM of the tick log on (the last one of
# each tick) are those of TRACE, the headless replay's.
compare() {
    local mismatch
    tail -n "+$2" -- "$gamedir/ticks.txt" |
        awk '$1 == "tick" { c = $0; sub(/^tick [0-9]+ [0-9]+ /, "", c); print $2, c }' \
            >"$gamedir/logged.txt"
    mismatch=$(awk 'NR == FNR { t[$1] = $2; next } t[$1] != $2 { print "tick " $1 ": " $2 " / " t[$1] }' \
        "$1" "$gamedir/logged.txt" | head -n 3)
    [[ -z $mismatch ]] || fail "the captions shown differ from the headless replay's" "none" "$mismatch"
}
shown_tick() { log_poll && ((tick_now == $1)); }

###############################################################################################
step "1. X display and window manager"
start_x

###############################################################################################
step "2. Watched at 16 ticks a tick, every tick as the headless replay has it"
(cd "$gamedir" && "$game" --headless --replay demo.qrp --trace demo.txt) ||
    fail "the headless replay of the demo"
last=$(wc -l <"$gamedir/demo.txt")
log_open "$gamedir/ticks.txt"
(cd "$gamedir" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software \
    SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy "$game" --window --speed 16 \
    --replay demo.qrp --record rec.qrp --tick-log ticks.txt) >"$gamedir/game.out" 2>"$game_err" &
game_pid=$!
wait_for 60 "the game window to show" main_shown
activate
started_at=$(now_us)
wait_tick "$last"
took=$((($(now_us) - started_at) / 1000))
note "$last ticks shown in $took ms"
((took < last * 125 / 4)) || fail "a watch at 16 ticks a tick" "well under $((last * 125 / 4)) ms" "$took ms"
compare "$gamedir/demo.txt" 1
sleep 0.5
log_poll
((tick_now == last)) || fail "the watch at its end" "standing on tick $last" "tick $tick_now"

###############################################################################################
step "3. Paused, Home and . show the first ticks again; T hands the game over there"
# A seek keeps the watch paused or playing: paused, it stands on the tick sought.
xdotool key p
from=$((log_lines + 1))
xdotool key Home
wait_for 30 "the first tick shown again" shown_tick 1
xdotool key period
wait_for 30 "the second tick shown" shown_tick 2
compare "$gamedir/demo.txt" "$from"
from=$((log_lines + 1))
xdotool key t
wait_tick 12
stop "$game_pid"
game_pid=
(cd "$gamedir" && "$game" --headless --replay rec.qrp --trace rec.txt) ||
    fail "the headless replay of the new recording"
compare "$gamedir/rec.txt" "$from"
head -n 2 "$gamedir/rec.txt" | cut -d' ' -f2 >"$gamedir/first.txt"
head -n 2 "$gamedir/demo.txt" | cut -d' ' -f2 | cmp -s - "$gamedir/first.txt" ||
    fail "the new recording's first ticks" "the demo's" "$(cat "$gamedir/first.txt")"
note "the new recording replays as shown, from the demo's first two ticks"

echo "PASS: a watch shows the recorded game tick for tick, and the player takes it where it stands"
