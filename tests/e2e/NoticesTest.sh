#!/usr/bin/env bash
# What the live game says over its picture, on a private X display, each drawn on the picture
# shown and never in a tick's frame: the settings file's mistakes over the title for a few
# seconds of play; Escape's pause, naming the keys that go on; "Sound off" for a moment at M; and a
# game's end with the player's own best, kept in the data directory beside score.atb (which
# stays as it was), until the title returns. Each screenshot is held against the headless frame
# of its tick: the same but where the words stand, and the same all over once they are gone.
#
# Usage: NoticesTest.sh PATH-TO-QUARNEL [SHOTS-DIR]
# With SHOTS-DIR, the screenshots of the settings message and the game's end are kept there.
# Needs what LiveGameTest.sh needs; without it the test is skipped (exit status 77).
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
keep=${2:-}
begin_game_test NoticesOnX "$1"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo import compare convert

mkdir -p -- "$out/shots"
gamedir=$work/game
data=$gamedir/data
game_err=$gamedir/game.err
mkdir -p -- "$data"
keep_on_failure() { cp -- "$gamedir"/*.txt "$data"/*.qrp "$data"/*.txt "$gamedir"/game.* "$out"/ 2>/dev/null; }
printf '0\r\n' >"$data/score.atb"

run_game() {
    (cd "$gamedir" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software \
        SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy "$game" --window --data-dir "$data" \
        --record rec.qrp --tick-log "$gamedir/ticks.txt" "$@") >"$gamedir/game.out" 2>"$game_err" &
    game_pid=$!
}

# shot NAME: a screenshot of the game standing still without the focus; sets shot_file and
# shot_tick.
shot() {
    pause_game
    shot_tick=$tick_now
    shot_file=$out/shots/$(printf '%06d' "$shot_tick")-$1.png
    import -window "$main" "png:$shot_file" 2>"$work/import.log" ||
        fail "cannot take a screenshot: $(cat "$work/import.log")"
    resume_game
}
# frame_of TICK: the headless frame of that tick of the recording so far; sets frame.
frame_of() {
    rm -rf -- "$work/frames"
    (cd "$data" && "$game" --headless --replay rec.qrp --ticks "$1" --frames "$work/frames") \
        >"$work/frames.log" 2>&1 || fail "the headless frames: $(cat "$work/frames.log")"
    frame=$work/frames/$(printf '%06d' "$1").bmp
}
# differing IMAGE FRAME [GEOMETRY]: how many pixels differ, within GEOMETRY (WxH+X+Y) if given.
differing() {
    local crop=()
    [[ -n ${3:-} ]] && crop=(-crop "$3" +repage)
    convert "$1" "${crop[@]}" "png:$work/a.png"
    convert "$2" "${crop[@]}" "png:$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | awk '{ printf "%d", $1 }' || true
}
# White letters in GEOMETRY of IMAGE.
white_in() {
    convert "$1" -crop "$2" +repage -fill black +opaque white -fill white -opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}

###############################################################################################
step "1. X display and window manager"
start_x

###############################################################################################
step "2. A mistake in the settings file is said over the title, then goes"
mkdir -p -- "$XDG_CONFIG_HOME/quarnel"
printf 'window = true\ncolour = "red"\n' >"$XDG_CONFIG_HOME/quarnel/quarnel.toml"
log_open "$gamedir/ticks.txt"
run_game
wait_for 60 "the game window to show" main_shown
activate
wait_tick 1
shot settings
frame_of "$shot_tick"
[[ -n $keep ]] && cp -- "$shot_file" "$keep/settings-message.png"
above=$(differing "$shot_file" "$frame" 640x360+0+0)
below=$(differing "$shot_file" "$frame" 640x120+0+360)
((above == 0 && below > 1000)) || fail "the settings message over the title" \
    "the title's frame above y 360, words below" "$above pixels differ above, $below below"
(($(white_in "$shot_file" 640x120+0+360) > 500)) || fail "no letters in the settings message"
note "said at the bottom of the title at tick $shot_tick ($below pixels)"
# Its time runs while the game does: the screenshot, taken without the focus, took none of it.
gone_after=$(($(now_us) + 9 * 1000000))
settings_gone() { (($(now_us) > gone_after)); }
wait_for 30 "the settings message's time" settings_gone
shot title
frame_of "$shot_tick"
same=$(differing "$shot_file" "$frame")
((same == 0)) || fail "the settings message did not go" "the title's frame" "$same pixels differ"
note "gone by tick $shot_tick"

###############################################################################################
step "3. Escape pauses, naming the keys that go on; M says Sound off for a moment"
xdotool key Escape
wait_for 30 "the game to pause at Escape" game_paused
paused_at=$tick_now
focus "$holder" "the focus-holding window"
activate
import -window "$main" "png:$out/shots/paused.png" 2>"$work/import.log" || fail "no screenshot"
frame_of "$paused_at"
bright_frame=$(convert "$frame" -colorspace Gray -format '%[fx:mean]' info:)
bright_shown=$(convert "$out/shots/paused.png" -colorspace Gray -format '%[fx:mean]' info:)
awk -v f="$bright_frame" -v s="$bright_shown" 'BEGIN { exit !(s < f * 0.7) }' ||
    fail "the pause is not shown over the frame" "darker than $bright_frame" "$bright_shown"
hint=$(white_in "$out/shots/paused.png" 640x40+0+262)
((hint > 300)) || fail "the keys that go on are not named below PAUSED" "letters" "$hint white pixels"
note "paused at tick $paused_at, the keys named below PAUSED ($hint white pixels)"

top_of() { differing "$1" "$out/shots/paused.png" 640x60+0+0; }
sound_said() {
    import -window "$main" "png:$out/shots/sound.png" 2>/dev/null || return 1
    (($(top_of "$out/shots/sound.png") > 300))
}
sound_gone() {
    import -window "$main" "png:$out/shots/after-sound.png" 2>/dev/null || return 1
    (($(top_of "$out/shots/after-sound.png") == 0))
}
# The words stand for a second and a half: should a busy machine take longer for a screenshot,
# the next M says it again.
said=0
for attempt in 1 2 3; do
    xdotool key m
    deadline=$(($(now_us) + 1500000))
    while (($(now_us) < deadline)); do
        if sound_said; then said=1; break 2; fi
    done
done
((said)) || fail "M said nothing over the paused picture"
wait_for 30 "the sound's words to go of themselves" sound_gone
log_poll
((tick_now == paused_at && log_paused)) || fail "a tick ran while paused" "tick $paused_at" "$tick_now"
xdotool key Escape
wait_for 30 "the game to go on at Escape" game_running
wait_tick $((paused_at + 1))
note "Sound said and gone while paused; Escape went on"
stop "$game_pid"
game_pid=

###############################################################################################
step "4. A game's end says its score and the player's own best, kept in the data directory"
rm -f -- "$XDG_CONFIG_HOME/quarnel/quarnel.toml" "$gamedir/ticks.txt"
printf '100\r\n' >"$data/own-best.txt"
# Z, then the piece held down all the way: seed 4 fills the well by tick 126, with 239 points.
printf 'seed 4\nstButton1\n130* stDown\n' >"$data/topout.qrp"
(cd "$data" && "$game" --headless --replay topout.qrp --trace "$work/topout.trace") >/dev/null 2>&1
end=$(awk '/ ph=7 / { print $1; exit }' "$work/topout.trace")
[[ $end == 126 ]] || fail "the replay that fills the well" "its end at tick 126" "tick $end"
log_open "$gamedir/ticks.txt"
run_game --replay topout.qrp
wait_for 60 "the game window to show" main_shown
activate
wait_tick $((end + 8))
shot game-over
frame_of "$shot_tick"
[[ -n $keep ]] && cp -- "$shot_file" "$keep/game-over.png"
edges=$(($(differing "$shot_file" "$frame" 640x150+0+0) + $(differing "$shot_file" "$frame" 640x150+0+330)))
middle=$(differing "$shot_file" "$frame" 640x180+0+150)
((edges == 0 && middle > 2000)) || fail "the game's end over the shutter" \
    "the tick's frame but in the middle" "$edges pixels differ at the edges, $middle in the middle"
(($(white_in "$shot_file" 640x180+0+150) > 1500)) || fail "no letters at the game's end"
[[ $(cat "$data/own-best.txt") == $'239\r' ]] ||
    fail "the own best kept" "239" "$(od -c "$data/own-best.txt" | head -n 2)"
[[ $(cat "$data/score.atb") == $'0\r' ]] || fail "score.atb was written" "0" "$(cat "$data/score.atb")"
note "said at tick $shot_tick; own-best.txt holds 239, score.atb 0 still"
wait_tick $((end + 53))
shot title-again
frame_of "$shot_tick"
same=$(differing "$shot_file" "$frame")
((same == 0)) || fail "the game's end still said on the title" "the title's frame" "$same pixels differ"
note "gone as the title returned, at tick $shot_tick"

echo "PASS: the settings' mistakes, the pause, the sound and a game's end said over the picture"
