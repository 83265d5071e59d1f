#!/usr/bin/env bash
# The Windows game under wine on an Xvfb display of its own, in the prefix WINEPREFIX names:
# the first start's box shows its Japanese in letters, the title on screen is the native
# game's title frame pixel for pixel, Z starts a game, Alt+F4 closes it, saving the score (and
# what it recorded replays natively as it was shown), and the session's end (logoff,
# shutdown) saves and ends it too.
# Usage: LiveGameUnderWine.sh QUARNEL.EXE NATIVE-QUARNEL
set -euo pipefail
exe=$(readlink -f -- "$1")
native=$(readlink -f -- "$2")
root=$(cd "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd)
: "${WINEPREFIX:?the prefix to run in}"

# shellcheck source=tests/e2e/XSession.sh
source "$root/tests/e2e/XSession.sh"
begin_session "$root/build-windows/LiveGameUnderWine-output" wine-live
mkdir -p -- "$out"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo import compare convert
readonly title_caption='POINT:0HIGH:0BF:0/BX:0/BY:0/BYC:0'

gamedir=$work/game
game_err=$gamedir/game.err
mkdir -p -- "$gamedir"
log_open "$gamedir/ticks.txt"
keep_on_failure() { cp -- "$gamedir"/* "$out"/ 2>/dev/null; }

start_x
# Wine's desktop process keeps the display it was started with: one started by a run without a
# display cannot show windows on this one. The prefix's wine server starts afresh, here.
wineserver -k 2>/dev/null || true
wineserver -p30 >/dev/null 2>&1 </dev/null

###############################################################################################
step "1. A first start: the box says the score file is missing, its Japanese in letters"
(cd "$gamedir" && exec wine "$exe" --window --tick-log ticks.txt --record game.qrp 2>game.err) &
game_pid=$!
# Wine names the box as the game names it; it is the window of that name that is not 640 wide.
find_wine_box() {
    local line
    line=$(xwininfo -root -tree | grep -F '"Quarnel  Ver.1.1": ("quarnel.exe"' | grep -v ' 640x480+') ||
        return 1
    box=$(grep -o '0x[0-9a-f]*' <<<"$line" | head -n1)
    [[ $(xwininfo -id "$box" 2>/dev/null) == *"Map State: IsViewable"* ]]
}
wait_for 120 "the box of the missing score file" find_wine_box
sleep 1  # drawn just after it maps
import -window "$box" "png:$out/box.png"
# Letters make many different columns of ink; a font without them draws the same empty box
# for each.
columns=$(convert "$out/box.png" -crop 300x22+45+4 +repage -colorspace gray -threshold 50% txt:- |
    awk 'NR > 1 { split($1, p, /[,:]/); col[p[1]] = col[p[1]] ($3 ~ /#000000/ ? 1 : 0) }
         END { n = 0; for (c in col) if (col[c] ~ /1/ && !(col[c] in u)) { u[col[c]] = 1; n++ } print n }')
((columns > 20)) || fail "the box's Japanese line is not drawn in letters ($out/box.png)" \
    "more than 20 different columns of ink" "$columns"
note "box $box: its first line has $columns different columns of ink"
answer_box

###############################################################################################
step "2. The title on screen is the native game's title frame"
find_main() {
    local id
    for id in $(xdotool search --class quarnel.exe 2>/dev/null); do
        [[ $(xwininfo -id "$id") == *"Width: 640"*"Height: 480"*"Map State: IsViewable"* ]] &&
            { main=$id; return 0; }
    done
    return 1
}
wait_for 60 "the game's window to show" find_main
activate
wait_tick 1
[[ ${captions[1]} == "$title_caption" ]] ||
    fail "the first tick's caption is not the title's" "$title_caption" "${captions[1]}"
mkdir -p -- "$work/reference"
printf 'seed 1\n-\n' >"$work/reference/one.qrp"
(cd "$work/reference" && "$native" --headless --replay one.qrp --frames frames) \
    >"$work/reference.log" 2>&1 || fail "the native reference run failed: $(cat "$work/reference.log")"
pause_game
import -window "$main" "png:$out/title.png"
differing=$(compare -metric AE "$out/title.png" "$work/reference/frames/000001.bmp" null: 2>&1) || true
[[ $differing == 0 ]] || fail "the title on screen differs from the native title frame" \
    "0 differing pixels" "$differing"
note "window $main, 640x480: the title equals the native frame, pixel for pixel"

###############################################################################################
step "3. Z starts a game, played on for forty ticks with Down held"
resume_game
started_game() { log_poll; [[ ${captions[tick_now]} != "$title_caption" ]]; }
xdotool keydown z
wait_for 60 "a tick with the game's caption after Z" started_game
xdotool keyup z
note "tick $tick_now: ${captions[tick_now]}"
# Some play for the recording.
xdotool keydown Down
wait_tick $((tick_now + 40))
xdotool keyup Down
note "tick $tick_now: ${captions[tick_now]}"

###############################################################################################
step "4. Alt+F4 closes the game and saves the best score"
xdotool key alt+F4
wait_for 60 "the game to end after Alt+F4" game_ended
((game_status == 0)) || fail "the game's exit status" 0 "$game_status"
[[ -f $gamedir/score.atb && $(od -An -c "$gamedir/score.atb" | tr -s ' ') == " 0 \r \n" ]] ||
    fail "score.atb was not saved as 0 CR LF"
note "exit status 0, score.atb saved"
# What was played, recorded under wine, is the same game to the native program: every tick's
# caption on screen is the caption of its tick in the native replay.
(cd "$work/reference" && "$native" --headless --replay "$gamedir/game.qrp" --trace game.trace) \
    >"$work/replay.log" 2>&1 || fail "the native replay of the recording failed: $(cat "$work/replay.log")"
awk '$1 == "tick" { print $2, $4 }' "$gamedir/ticks.txt" >"$work/shown.txt"
awk '{ print $1, $2 }' "$work/reference/game.trace" | head -n "$(wc -l <"$work/shown.txt")" \
    >"$work/replayed.txt"
cmp -s "$work/shown.txt" "$work/replayed.txt" ||
    fail "the native replay of the recording differs from what was shown" \
        "$(diff "$work/replayed.txt" "$work/shown.txt" | sed -n 2p)" "$(diff "$work/replayed.txt" "$work/shown.txt" | sed -n 4p)"
note "the native replay of the recording shows the same $(wc -l <"$work/shown.txt") captions"

###############################################################################################
step "5. The session's end (logoff, shutdown) saves and ends the game"
printf ' 7' >"$gamedir/score.atb"  # written back as the game writes it, when it saves
log_open "$gamedir/ticks2.txt"
(cd "$gamedir" && exec wine "$exe" --window --tick-log ticks2.txt 2>game.err) &
game_pid=$!
wait_for 60 "the game's window to show" find_main
activate
wait_tick 2
wine wineboot --end-session >/dev/null 2>&1
wait_for 60 "the game to end with the session" game_ended
((game_status == 0)) || fail "the game's exit status at the session's end" 0 "$game_status"
[[ $(od -An -c "$gamedir/score.atb" | tr -s ' ') == " 7 \r \n" ]] ||
    fail "score.atb was not saved at the session's end" "7 CR LF" "$(od -An -c "$gamedir/score.atb")"
note "exit status 0, score.atb saved"
