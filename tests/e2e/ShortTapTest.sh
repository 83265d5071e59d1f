#!/usr/bin/env bash
# Short taps on a private X display: a key pressed and let go again between two ticks moves the
# piece, one column a tap, as a key held across a tick does; the recording holds what each tick
# read, so its headless replay is the game shown. With short_taps = false in the settings file
# only what a tick finds held counts, and the recording is again the game shown.
#
# Each tap is a press and a release sent together, well within one tick of 125 ms; whether a
# tick falls between them or not, the tap moves the piece exactly once.
#
# Usage: ShortTapTest.sh PATH-TO-QUARNEL
# Needs what LiveGameTest.sh needs; without it the test is skipped (exit status 77).
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
begin_game_test ShortTapsOnX "$@"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo

game_folder
printf '0\r\n' >"$gamedir/score.atb"

run_game() {
    (cd "$gamedir" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software \
        SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy "$game" --window --seed 4 \
        --record rec.qrp --tick-log ticks.txt) >"$gamedir/game.out" 2>"$game_err" &
    game_pid=$!
}
has_piece() { [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[3] != 0)); }
column_at() { [[ ${captions[$1]} =~ $status_pattern ]] && echo "${BASH_REMATCH[4]}"; }

# start_play: the game started, its window active, Z held until the first piece falls.
start_play() {
    rm -f -- "$gamedir/ticks.txt" "$gamedir/rec.qrp"
    log_open "$gamedir/ticks.txt"
    run_game
    wait_for 60 "the game window to show" main_shown
    activate
    wait_tick 1
    hold z always
    until has_piece; do
        wait_tick $((tick_now + 1))
        caption=${captions[tick_now]}
    done
}

# tap KEY [TICKS]: presses and lets go of KEY at once, with the game running; sets moved to the
# change of column it made. xdotool may take a while to deliver the tap on a busy machine: the
# change is waited for (up to TICKS, 40 unless told), then three ticks more, in which no further
# move may come.
tap() {
    local from start t limit=${2:-40}
    log_poll
    from=$tick_now
    start=$(column_at "$from")
    xdotool keydown "$1" keyup "$1"
    for ((t = from + 1; t <= from + limit; t++)); do
        wait_tick "$t"
        [[ $(column_at "$t") == "$start" ]] || break
    done
    wait_tick $((t + 3))
    moved=$(($(column_at $((t + 3))) - start))
}

# same_as_replay: the captions the game logged are those of its recording's headless replay.
same_as_replay() {
    local mismatch
    stop "$game_pid"
    game_pid=
    (cd "$gamedir" && "$game" --headless --replay rec.qrp --trace trace.txt) \
        >"$work/replay.log" 2>&1 || fail "the headless replay: $(cat "$work/replay.log")"
    awk '$1 == "tick" { c = $0; sub(/^tick [0-9]+ [0-9]+ /, "", c); print $2, c }' \
        "$gamedir/ticks.txt" >"$gamedir/logged.txt"
    mismatch=$(awk 'NR == FNR { t[$1] = $2; next } t[$1] != $2 { print "tick " $1 ": " $2 " / " t[$1] }' \
        "$gamedir/trace.txt" "$gamedir/logged.txt" | head -n 3)
    [[ -z $mismatch ]] || fail "the captions shown differ from the headless replay's" "none" "$mismatch"
}

###############################################################################################
step "1. X display and window manager"
start_x

###############################################################################################
step "2. Each tap moves the piece one column, however short"
start_play
for key in Left Right Right Left; do
    want=-1
    [[ $key == Right ]] && want=1
    tap "$key"
    ((moved == want)) || fail "a tap of $key between ticks" "a move of $want" "a move of $moved"
done
note "four taps, four moves, by tick $tick_now"
same_as_replay
note "the recording replays as shown"

###############################################################################################
step "3. short_taps = false: only what a tick finds held counts"
mkdir -p -- "$XDG_CONFIG_HOME/quarnel"
printf 'short_taps = false\n' >"$XDG_CONFIG_HOME/quarnel/quarnel.toml"
start_play
[[ ! -s $game_err ]] || fail "the settings file was not taken" "nothing said" "$(cat "$game_err")"
# A tap may or may not be seen, as a tick falls between its press and release or not; a key
# held across ticks always is, and the game is still its recording's replay.
misses=0
for key in Left Right; do
    tap "$key" 8
    ((moved == 0)) && ((++misses))
    ((moved >= -1 && moved <= 1)) || fail "a tap of $key" "at most one column" "$moved"
done
note "$misses of two taps not seen"
first_x=$(column_at "$tick_now")
moved_left() { [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[4] < first_x)); }
hold Left moved_left
same_as_replay
note "a held key moves the piece, and the recording replays as shown"

echo "PASS: every tap counted, or with short_taps = false only what a tick finds held"
