#!/usr/bin/env bash
# How the live game ends, on a private X display:
#  1. In a folder it cannot write, a close whose save fails shows the error box and the game
#     goes on, still playing; a second close then ends it, without another box: exit status
#     1, the failure on stderr.
#  2. SIGTERM, SIGINT and SIGHUP end it after one attempt to save, whether it runs or stands
#     paused: exit status 0 when the save worked, 1 with the failure on stderr when it did not.
#  3. The recording is brought up to date as the window loses the focus.
# Root writes past permission bits, so as root the game runs as "nobody".
#
# Usage: CloseTest.sh PATH-TO-QUARNEL
# Needs Xvfb, openbox, xdotool and x11-utils (xprop, xwininfo, xmessage); without them the
# test is skipped (exit status 77).
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
begin_game_test LiveGameClosingOnX "$@"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo
mkdir -p -- "$out"
keep_on_failure() { cp -r -- "$work"/run-* "$out"/ 2>/dev/null; }

[[ -x $game ]] || fail "no game program at $1"
readonly access_denied='ファイルへのアクセスが拒否されました'

# As root, the game runs as nobody, from copies it can read wherever the build is.
unprivileged=()
chmod 755 -- "$work"
cp -- "$here/lsan-system-libraries.supp" "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if ((EUID == 0)); then
    require_tools setpriv
    unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    cp -- "$game" "$work/quarnel"
    game=$work/quarnel
    chmod 755 -- "$game"
fi

# own DIR...: folders the game may write.
own() {
    if ((EUID == 0)); then chown 65534:65534 -- "$@"; else chmod u+w -- "$@"; fi
}

# folder NAME SCORE-BYTES MODE: a fresh folder with score.atb holding SCORE-BYTES (printf
# escapes), writable or read-only for the game; sets dir.
folder() {
    dir=$work/$1
    mkdir -p -- "$dir"
    printf '%b' "$2" >"$dir/score.atb"
    if [[ $3 == writable ]]; then own "$dir" "$dir/score.atb"; else chmod a-w -- "$dir" "$dir/score.atb"; fi
}

# bytes FILE: the file's bytes as od shows them, e.g. "1 2 3 \r \n".
bytes() { od -An -c -- "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# only_score DIR: the folder holds score.atb and nothing else, no temporary file left over.
only_score() {
    local left
    left=$(ls -A -- "$1")
    [[ $left == score.atb ]] || fail "files left in $1" "score.atb" "$(tr '\n' ' ' <<<"$left")"
}

# launch DIR ARGS...: starts the game in DIR as a shell would, with the default signal
# handling, and waits for its first tick; its tick log and output go to a run-N folder.
runs=0
launch() {
    local dir=$1
    shift
    run=$work/run-$((++runs))
    mkdir -p -- "$run"
    own "$run"
    game_err=$run/game.err
    log_open "$run/ticks.txt"
    # A shell leaves SIGINT ignored in what it starts in the background.
    (cd "$dir" && exec env --default-signal=INT,HUP SDL_VIDEODRIVER=x11 \
        SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
        "${unprivileged[@]}" "$game" --window --tick-log "$run/ticks.txt" "$@") \
        >"$run/game.out" 2>"$game_err" &
    game_pid=$!
    wait_for 60 "the game's window" game_window_shown
    activate
    wait_tick 1
}
game_window_shown() {
    game_alive || fail "the game ended before its window showed"
    main=$(xdotool search --onlyvisible --pid "$game_pid" --class quarnel 2>/dev/null) &&
        [[ -n $main ]] || return 1
    main=${main%%$'\n'*}
}

# A box in front of a game that should have ended fails the test; otherwise true once the
# game has ended.
ended_without_box() {
    find_box && fail "the game showed a box instead of ending: $1"
    game_ended
}

###############################################################################################
step "1. X display and window manager"
start_x
note "display $DISPLAY; the game runs as $(if ((EUID == 0)); then echo nobody; else id -un; fi)"

###############################################################################################
step "2. A close whose save fails shows the box; the game goes on; a second close ends it"
folder read-only '123\r\n' read-only
launch "$dir"
[[ ${captions[1]} == *HIGH:123BF:* ]] ||
    fail "the best score was not read from the read-only folder" "HIGH:123" "${captions[1]}"
resume_game
xdotool key alt+F4
box_for_failed_save() {
    game_alive || fail "the game ended though its best score could not be saved"
    find_box
}
wait_for 60 "the box saying the best score could not be saved" box_for_failed_save
box_name=$(xprop -id "$box" _NET_WM_NAME)
[[ $box_name == "_NET_WM_NAME(UTF8_STRING) = \"$app_title\"" ]] ||
    fail "the box has the wrong title" "\"$app_title\"" "$box_name"
answer_box
# The game is still there and plays on from where it was.
resume_game
log_poll
wait_tick $((tick_now + 3))
[[ $(bytes "$dir/score.atb") == '1 2 3 \r \n' ]] ||
    fail "the failed save changed score.atb" '1 2 3 \r \n' "$(bytes "$dir/score.atb")"
only_score "$dir"
note "box \"$app_title\" answered; the game ticked on to tick $tick_now"

! grep -q "$app_title" "$game_err" || fail "the failure went to stderr as well as to the box" \
    "nothing on stderr" "$(grep "$app_title" "$game_err")"

# The player has been told; the second close quits, its failure going to stderr alone.
xdotool key alt+F4
wait_for 60 "the game to end at the second close" ended_without_box "the second close"
((game_status == 1)) ||
    fail "exit status after a second close whose save failed too" 1 "$game_status"
[[ $(grep -c "^$app_title: $access_denied\$" "$game_err") == 1 ]] ||
    fail "the second failed save not reported on stderr" "$app_title: $access_denied" \
        "$(tr '\n' '|' <"$game_err")"
[[ $(bytes "$dir/score.atb") == '1 2 3 \r \n' ]] ||
    fail "score.atb changed" '1 2 3 \r \n' "$(bytes "$dir/score.atb")"
only_score "$dir"
note "the second close ended the game, exit status 1, the failure on stderr"

###############################################################################################
step "3. SIGTERM, SIGINT and SIGHUP end the game after one save"
# A save writes "123" and CR LF; the score.atb given has blanks and a bare LF, so that what
# is found afterwards tells whether it was written.
readonly given='  123\n' given_bytes='1 2 3 \n' saved_bytes='1 2 3 \r \n'
# signal, whether the game runs or stands paused, its folder
cases=(
    "TERM running writable"
    "TERM paused read-only"
    "INT running read-only"
    "INT paused writable"
    "HUP running writable"
    "HUP paused read-only"
)
for case in "${cases[@]}"; do
    read -r signal state access <<<"$case"
    folder "signal-$signal-$state-$access" "$given" "$access"
    launch "$dir"
    if [[ $state == paused ]]; then pause_game; fi
    kill -s "$signal" "$game_pid"
    wait_for 60 "the game to end after SIG$signal" ended_without_box "SIG$signal"
    what="SIG$signal, $state, $access folder"
    if [[ $access == writable ]]; then
        ((game_status == 0)) || fail "exit status after $what" 0 "$game_status"
        [[ $(bytes "$dir/score.atb") == "$saved_bytes" ]] ||
            fail "score.atb after $what" "$saved_bytes" "$(bytes "$dir/score.atb")"
        ! grep -q "$app_title" "$game_err" || fail "a failure reported after $what" \
            "nothing on stderr about the best score" "$(grep "$app_title" "$game_err")"
    else
        ((game_status == 1)) || fail "exit status after $what" 1 "$game_status"
        [[ $(bytes "$dir/score.atb") == "$given_bytes" ]] ||
            fail "score.atb after $what" "$given_bytes" "$(bytes "$dir/score.atb")"
        [[ $(grep -c "^$app_title: $access_denied\$" "$game_err") == 1 ]] ||
            fail "the failed save not reported once on stderr after $what" \
                "$app_title: $access_denied" "$(tr '\n' '|' <"$game_err")"
    fi
    only_score "$dir"
    note "$what: exit status $game_status"
done

###############################################################################################
step "4. The recording is brought up to date as the window loses the focus"
folder recorded '0\r\n' writable
launch "$dir" --record rec.qrp
# Something held, for the recording to show: Z, which starts a game.
resume_game
xdotool keydown z
log_poll
wait_tick $((tick_now + 3))
xdotool keyup z
# The recording is also written every 8 ticks; a pause at another tick shows the flush.
for ((tries = 0; tries < 30; tries++)); do
    pause_game
    ((tick_now % 8 == 0)) || break
    resume_game
    wait_tick $((tick_now + 1))
done
((tick_now % 8)) || fail "could not pause the game off the 8-tick grid in 30 tries"
paused_at=$tick_now
cp -- "$dir/rec.qrp" "$run/rec-paused.qrp"
(cd "$run" && "$game" --headless --replay rec-paused.qrp --trace trace-paused.txt) \
    >"$run/replay.log" 2>&1 || fail "the recording read while paused does not replay: $(cat "$run/replay.log")"
recorded=$(wc -l <"$run/trace-paused.txt")
((recorded == paused_at)) ||
    fail "the recording while paused at tick $paused_at" "$paused_at ticks" "$recorded ticks"
mismatch=$(awk 'NR == FNR { if ($1 == "tick") { c = $0; sub(/^tick [0-9]+ [0-9]+ /, "", c); logged[$2] = c }; next }
                logged[$1] != $2 { printf "tick %s: live %s, replayed %s\n", $1, logged[$1], $2 }' \
    "$run/ticks.txt" "$run/trace-paused.txt" | head -n 5)
[[ -z $mismatch ]] || fail "the recording read while paused replays another game" \
    "the live game's captions" "$mismatch"
grep -q stButton1 "$run/rec-paused.qrp" ||
    fail "the recording misses the Z held" "stButton1 in the recording" "$(cat "$run/rec-paused.qrp")"
note "paused at tick $paused_at: the recording holds all $recorded ticks"
resume_game
kill -s TERM "$game_pid"
wait_for 60 "the game to end after SIGTERM" ended_without_box SIGTERM
((game_status == 0)) || fail "exit status after SIGTERM with a recording" 0 "$game_status"

echo "PASS: closes, signals and the recording at a pause behave"
