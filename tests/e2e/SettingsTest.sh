#!/usr/bin/env bash
# The live game with a settings file of the player's, on a private X display: the file's bad
# lines are said once and skipped, the rest is taken (a window, the sound muted, a key of the
# player's own moving the piece, another pausing the game); the pause stops the ticks as losing
# the focus does and shows, without a frame or caption of any tick changing; the close works
# while paused; and the game played is the headless replay of its own recording, the settings
# notwithstanding. Then a directory in the file's place, and the headless program, which reads
# no settings at all.
#
# Usage: SettingsTest.sh PATH-TO-QUARNEL
# Needs what LiveGameTest.sh needs; without it the test is skipped (exit status 77).
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# For a build with AddressSanitizer: memory that system libraries hold to the end is no leak
# of the game's.
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
begin_game_test SettingsOnX "$@"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo import compare

game_folder
audio=$gamedir/audio.raw

# The player's home, with XDG_CONFIG_HOME unset: the file is found under ~/.config.
player=$work/player
settings=$player/.config/quarnel/quarnel.toml
mkdir -p -- "${settings%/*}"
cat >"$settings" <<'TOML'
# a player's settings
window = true
mute = true
colour = "red"
scale = 3
this line is not TOML
[keys]
left = ["A", "No Such Key"]
pause = ["Q"]
TOML
readonly expected_err="quarnel: FILE:4: no setting is called 'colour'; skipped
quarnel: FILE:5: 'scale' takes \"fit\" or \"integer\"; skipped
quarnel: FILE:6: expected '=' after 'this', not 'l'; skipped
quarnel: FILE:8: no key is called 'No Such Key'; skipped"
# The game's own lines, the file's path (cut short where long) as FILE; SDL's disk audio says
# where it writes.
said() { grep -v '^CRITICAL: ' "$game_err" | sed -E 's/^quarnel: [^:]*quarnel\.toml/quarnel: FILE/'; }

# run_game ARGS...: the game in $gamedir with the player's home, sound to $audio.
run_game() {
    (cd "$gamedir" && exec env -u XDG_CONFIG_HOME HOME="$player" SDL_VIDEODRIVER=x11 \
        SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$audio" "$game" "$@") >"$gamedir/game.out" 2>"$game_err" &
    game_pid=$!
}
has_piece() { [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[3] != 0)); }

###############################################################################################
step "1. X display and window manager"
start_x

###############################################################################################
step "2. The settings file's bad lines are said once and skipped; the rest is taken"
printf '0\r\n' >"$gamedir/score.atb"
log_open "$gamedir/ticks.txt"
run_game --record rec.qrp --tick-log ticks.txt
wait_for 60 "the game window to show" main_shown
activate
wait_tick 1
[[ $(said) == "$expected_err" ]] || fail "the game's standard error" "$expected_err" "$(said)"
geometry=$(xwininfo -id "$main")
[[ $geometry == *"Width: 640"* && $geometry == *"Height: 480"* ]] ||
    fail "window = true gives a 640 x 480 window" "640x480" \
        "$(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"
note "four lines skipped, each said once; the game runs in a window"

###############################################################################################
step "3. Z starts a game, and A, the player's left, moves the piece; H does not"
hold z always
until has_piece; do wait_tick $((caption_tick + 1)); caption=${captions[tick_now]} caption_tick=$tick_now; done
[[ $caption =~ $status_pattern ]]
first_x=${BASH_REMATCH[4]}
still() { [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[4] == first_x)); }
hold h still
moved_left() { [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[4] < first_x)); }
hold a moved_left
note "piece moved from column $first_x by A at tick $caption_tick: $caption"

###############################################################################################
step "4. Q, the player's pause, stops the ticks and shows it; the same key goes on"
xdotool key q
wait_for 30 "the game to pause at Q" game_paused
paused_at=$tick_now
focus "$holder" "the focus-holding window"
activate
title=$(xdotool getwindowname "$main")
[[ $title == "${captions[paused_at]}" ]] ||
    fail "the caption changed while paused" "${captions[paused_at]}" "$title"
import -window "$main" "png:$out/paused.png" 2>"$work/import.log" ||
    fail "cannot take a screenshot: $(cat "$work/import.log")"
(cd "$gamedir" && "$game" --headless --replay rec.qrp --ticks "$paused_at" --frames frames) \
    >"$work/frames.log" 2>&1 || fail "the headless frames: $(cat "$work/frames.log")"
frame=$gamedir/frames/$(printf '%06d' "$paused_at").bmp
# Dimmed: the screen is darker than the frame of the tick it stands at, everywhere but the word.
bright_frame=$(convert "$frame" -colorspace Gray -format '%[fx:mean]' info:)
bright_shown=$(convert "$out/paused.png" -colorspace Gray -format '%[fx:mean]' info:)
awk -v f="$bright_frame" -v s="$bright_shown" 'BEGIN { exit !(s < f * 0.7) }' ||
    fail "the pause is not shown over the frame" "darker than $bright_frame" "$bright_shown"
log_poll
((tick_now == paused_at && log_paused)) ||
    fail "a tick ran while paused, or the focus ended the pause" "tick $paused_at, paused" \
        "tick $tick_now, paused $log_paused"
xdotool key q
wait_for 30 "the game to go on at Q" game_running
wait_tick $((paused_at + 2))
grep -q "^tick $((paused_at + 1)) " "$gamedir/ticks.txt" ||
    fail "the game did not go on with the next tick" "tick $((paused_at + 1))" "$(tail -n 3 "$gamedir/ticks.txt")"
note "paused at tick $paused_at (brightness $bright_shown against $bright_frame), went on"

###############################################################################################
step "5. Muted by the settings, the output is silent; M lets a turn be heard"
# Muted from the start, the output stopped at once, and the shutter played since started
# nothing. Its file, which the disk driver starts anew each time the device opens, is complete.
log_poll
((sound_offs >= 1 && sound_ons == 0)) || fail "the muted sound output did not stay stopped" \
    "stopped, never started" "$sound_offs stops, $sound_ons starts"
muted_bytes=$(stat -c %s -- "$audio")
cmp_out=$(cmp -n "$muted_bytes" -- "$audio" /dev/zero 2>&1) ||
    fail "sound came out, muted, though the shutter played" "all zero samples" "$cmp_out"
xdotool key m
log_poll
caption=${captions[tick_now]}
has_piece || fail "the piece is not falling any more" "a piece in the caption" "'$caption'"
piece_bf=${BASH_REMATCH[3]}
turned() { [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[3] != piece_bf)); }
hold z turned
output_started() { log_poll; ((sound_ons >= 1)); }
wait_for 60 "the sound output to start for the turn" output_started
heard_until=$((44100 * 4))
heard() { (($(stat -c %s -- "$audio") >= heard_until)); }
wait_for 60 "a second of sound output" heard
peak=$(dd if="$audio" bs=65536 iflag=count_bytes count=$heard_until status=none |
    od -An -v -td2 --endian=little -w32 |
    awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } } END { print m + 0 }')
((peak > 1000)) || fail "no sound after M and a turn" "a peak above 1000" "peak $peak"
note "$muted_bytes bytes of silence while muted; peak $peak after M and a turn at tick $caption_tick"

###############################################################################################
step "6. The close works while paused"
xdotool key q
wait_for 30 "the game to pause at Q" game_paused
xdotool key alt+F4
wait_for 60 "the game to end after Alt+F4" game_ended
((game_status == 0)) || fail "the exit status after Alt+F4" "0" "$game_status"
log_poll
final_tick=$tick_now

###############################################################################################
step "7. The game played, keys, pause and mute and all, is its recording's headless replay"
(cd "$gamedir" && "$game" --headless --replay rec.qrp --trace trace.txt) >"$work/replay.log" 2>&1 ||
    fail "the headless replay: $(cat "$work/replay.log")"
awk '$1 == "tick" { c = $0; sub(/^tick [0-9]+ [0-9]+ /, "", c); print $2, c }' \
    "$gamedir/ticks.txt" >"$gamedir/logged.txt"
mismatch=$(awk 'NR == FNR { t[$1] = $2; next } t[$1] != $2 { print "tick " $1 ": " $2 " / " t[$1] }' \
    "$gamedir/trace.txt" "$gamedir/logged.txt" | head -n 3)
[[ -z $mismatch && $(wc -l <"$gamedir/trace.txt") == "$final_tick" ]] ||
    fail "the captions shown differ from the headless replay's" "the trace's" "$mismatch"
note "$final_tick ticks as the headless replay"

###############################################################################################
step "8. A directory in the settings file's place: said, and the game starts"
rm -f -- "$settings" "$gamedir/ticks.txt"
mkdir -- "$settings"
log_open "$gamedir/ticks.txt"
run_game --window --tick-log ticks.txt
wait_for 60 "the game window to show" main_shown
activate
wait_tick 1
[[ $(said) == "quarnel: FILE: a directory, not a file; no settings taken from it" ]] ||
    fail "the game's standard error" "the directory, said" "$(said)"
stop "$game_pid"
game_pid=

###############################################################################################
step "9. The headless program reads no settings"
rmdir -- "$settings"
printf 'mute = maybe\n' >"$settings"
trace=$(cd "$gamedir" && HOME=$player "$game" --headless --replay "$gamedir/rec.qrp" --trace - \
    2>"$work/headless.err")
[[ ! -s $work/headless.err ]] || fail "the headless program said something" "nothing" \
    "$(cat "$work/headless.err")"
[[ $trace == "$(cat "$gamedir/trace.txt")" ]] || fail "the headless trace changed with settings"

echo "PASS: the settings taken, the bad ones said; keys, pause and mute as set"
