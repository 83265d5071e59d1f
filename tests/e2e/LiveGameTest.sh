#!/usr/bin/env bash
# Plays the live game on a private X display as a player would: dismisses the missing
# best-score box, starts a game from the title, moves and drops the first piece, switches to
# full screen and back, and closes with Alt+F4. Every screenshot and caption taken on the way
# is then checked against the headless replay of the game's own recording, which shows that
# the window plays the same game, frame for frame, as the headless program the other tests
# drive.
#
# The game's tick log gives each tick's caption, and says when the game has paused: the
# screenshots, and the window titles read from X, are taken while the game stands still
# without the focus, so a busy machine cannot make them miss a tick.
#
# Usage: LiveGameTest.sh PATH-TO-QUARNEL
# Needs Xvfb, openbox, xdotool, x11-utils (xprop, xwininfo, xmessage) and ImageMagick; without
# them the test is skipped (exit status 77).
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# For a build with AddressSanitizer: memory that system libraries hold to the end is no leak
# of the game's.
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
begin_game_test LiveGameOnX "$@"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo import compare convert

readonly title_caption='POINT:0HIGH:0BF:0/BX:0/BY:0/BYC:0'
readonly lock_pattern='^-?[0-9]+/-?[0-9]+$'
# The shutter's panel and frame greys as the screen shows them, give or take the rounding
# of their 16-bit pixels.
readonly shutter_panel='#C6C3C6' shutter_frame='#848284'

mkdir -p -- "$out/shots"
gamedir=$work/game
audio=$gamedir/audio.raw
game_err=$gamedir/game.err
window_captions=$out/window-captions.txt  # "tick caption" of each window title read from X
shots=$out/shots.txt                      # "tick file" of every screenshot kept
mkdir -p -- "$gamedir"
: >"$window_captions"
: >"$shots"
log_open "$gamedir/ticks.txt"
keep_on_failure() { cp -- "$gamedir"/*.txt "$gamedir"/*.qrp "$gamedir"/game.* "$out"/ 2>/dev/null; }

# shot NAME: a screenshot of the paused game, with the tick it shows; sets shot_file and
# shot_tick. The window's title, read from X meanwhile, must be the caption the game logged.
shot() {
    local name=$1 t title
    pause_game
    t=$tick_now
    title=$(xdotool getwindowname "$main") || fail "cannot read the window's caption"
    [[ $title == "${captions[t]}" ]] ||
        fail "the window's title is not the caption the game logged for tick $t" \
            "${captions[t]}" "$title"
    shot_file=$out/shots/$(printf '%06d' "$t")-$name.png
    import -window "$main" "png:$shot_file" 2>"$work/import.log" ||
        fail "cannot take a screenshot of the window: $(cat "$work/import.log")"
    log_poll
    ((log_paused && tick_now == t)) ||
        fail "the game showed a frame while paused" "tick $t, paused" "tick $tick_now"
    shot_tick=$t
    echo "$t $shot_file" >>"$shots"
    echo "$t $title" >>"$window_captions"
    resume_game
}

# piece_after TICK: true once a tick after TICK has a piece (BF non-zero in its caption); sets
# caption and caption_tick to the first such tick.
piece_after() {
    local t
    log_poll
    for ((t = $1 + 1; t <= tick_now; t++)); do
        if [[ ${captions[t]} =~ $status_pattern ]] && ((BASH_REMATCH[3] != 0)); then
            caption=${captions[t]} caption_tick=$t
            return 0
        fi
    done
    return 1
}

audio_size() { stat -c %s -- "$audio" 2>/dev/null || echo 0; }

# Number of pixels of IMAGE within a small distance of COLOUR.
count_colour() {
    local image=$1 colour=$2 solid differ
    solid=$work/solid-${colour#\#}.png
    [[ -f $solid ]] || convert -size 640x480 "xc:$colour" "png:$solid"
    differ=$(compare -metric AE -fuzz 2% "$image" "$solid" null: 2>&1) || true
    echo $((640 * 480 - $(awk '{ printf "%d", $1 }' <<<"$differ")))
}

# same_pixels SCREEN HEADLESS: true when the two pictures are identical; else sets differing
# to how many pixels differ and how, the commonest colour pairs first.
same_pixels() {
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [[ $differing == 0 ]] && return 0
    [[ $differing =~ ^[0-9]+$ ]] || return 1  # not comparable at all: compare says why
    local pairs
    pairs=$(paste -d ' ' <(convert "$1" txt:- | awk 'NR > 1 { print $1, $3 }') \
        <(convert "$2" txt:- | awk 'NR > 1 { print $3 }') |
        awk '$2 != $3 { k = $3 " shown as " $2; n[k]++; if (!(k in at)) at[k] = substr($1, 1, length($1) - 1) }
             END { for (p in n) printf "%d %s (%d pixels, first at %s)\n", n[p], p, n[p], at[p] }' |
        sort -rn | head -n 4 | cut -d ' ' -f 2- | paste -sd ';' -) || true
    differing="$differing differing pixels: $pairs"
    return 1
}

# Largest |sample| of the sound file's bytes [FROM, TO).
audio_peak() {
    dd if="$audio" bs=65536 iflag=skip_bytes,count_bytes skip="$1" count=$(($2 - $1)) status=none |
        od -An -v -td2 --endian=little -w32 |
        awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
             END { print m + 0 }'
}

[[ -x $game ]] || fail "no game program at $1"

###############################################################################################
step "1. X display and window manager"
start_x
note "display $DISPLAY, openbox running, focus holder $holder"

###############################################################################################
step "2. Start in an empty folder: the missing best-score file is reported first"
# SDL's own software path, as the game takes where there is no GPU, even on a machine with a
# render node: Mesa's GL unloads its driver when the display closes, and LeakSanitizer then
# takes the blocks it kept for leaks it cannot trace to any library.
(cd "$gamedir" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software \
    SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
    "$game" --window --record rec.qrp --tick-log ticks.txt) \
    >"$gamedir/game.out" 2>"$game_err" &
game_pid=$!

box=
box_shown() {
    game_alive || fail "the game ended before it showed anything"
    # SDL falls back to standard error when it has no font for the box.
    [[ $(cat "$game_err") != *"$app_title: "* ]] ||
        fail "the game could not show its message box (are X fonts, xfonts-base, installed?)"
    find_box
}
wait_for 60 "the message box about the missing score.atb" box_shown
box_name=$(xprop -id "$box" _NET_WM_NAME)
[[ $box_name == "_NET_WM_NAME(UTF8_STRING) = \"$app_title\"" ]] ||
    fail "the message box has the wrong title" "\"$app_title\"" "$box_name"
wait_for 30 "the game's window to be made" find_main
# The game waits on the box: nothing is shown or ticked behind it.
[[ $(xwininfo -id "$main") == *"Map State: IsUnMapped"* ]] ||
    fail "the game window was shown before the box was answered" "unmapped" \
        "$(xwininfo -id "$main" | grep 'Map State')"
log_poll
((tick_now == 0)) || fail "the game ticked behind the box" "no tick" "tick $tick_now"
note "box $box titled \"$app_title\"; game window $main waiting behind it"
answer_box

wait_for 60 "the game window to show after the box" main_shown
geometry=$(xwininfo -id "$main")
[[ $geometry == *"Width: 640"* && $geometry == *"Height: 480"* ]] ||
    fail "the game window has the wrong size" "640x480" \
        "$(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"
# right_bottom WINDOW: the screen position just past the window's bottom right corner.
right_bottom() {
    local info x y w h
    info=$(xwininfo -id "$1")
    [[ $info =~ Absolute\ upper-left\ X:\ +(-?[0-9]+) ]] && x=${BASH_REMATCH[1]}
    [[ $info =~ Absolute\ upper-left\ Y:\ +(-?[0-9]+) ]] && y=${BASH_REMATCH[1]}
    [[ $info =~ Width:\ +([0-9]+) ]] && w=${BASH_REMATCH[1]}
    [[ $info =~ Height:\ +([0-9]+) ]] && h=${BASH_REMATCH[1]}
    echo "$((x + w)) $((y + h)) $x $y"
}
read -r holder_right holder_bottom _ _ < <(right_bottom "$holder")
read -r _ _ main_x main_y < <(right_bottom "$main")
((main_x >= holder_right || main_y >= holder_bottom)) ||
    fail "the focus-holding window covers the game's" "game window right of or below" \
        "holder ending at $holder_right,$holder_bottom; game at $main_x,$main_y"
activate
wait_tick 1
[[ ${captions[1]} == "$title_caption" ]] ||
    fail "the first tick's caption is not the title's" "$title_caption" "${captions[1]}"
note "window $main viewable, 640x480, title caption at tick 1"

###############################################################################################
step "3. The title on screen is the headless title frame"
mkdir -p "$work/reference"
printf 'seed 1\n-\n' >"$work/reference/one.qrp"
(cd "$work/reference" && "$game" --headless --replay one.qrp --frames frames) \
    >"$work/reference.log" 2>&1 || fail "the headless reference run failed: $(cat "$work/reference.log")"
shot title
same_pixels "$shot_file" "$work/reference/frames/000001.bmp" ||
    fail "the title on screen differs from the headless title frame ($shot_file)" \
        "0 differing pixels" "$differing"
note "screenshot at tick $shot_tick equals the headless frame of tick 1"

###############################################################################################
step "4. Z starts a game: shutter, first piece, moved left, dropped until it locks"
# The output rests after two silent seconds on the title, and its file, which the disk driver
# starts anew each time the device opens, is then complete.
output_rested() { log_poll; ((sound_offs >= 1)); }
wait_for 60 "the sound output to stop on the silent title" output_rested
silent_bytes=$(audio_size)
((silent_bytes > 0)) || fail "no sound output on the title before it stopped"
cmp_out=$(cmp -n "$silent_bytes" -- "$audio" /dev/zero 2>&1) ||
    fail "sound before Z was pressed ($silent_bytes bytes of $audio)" "all zero samples" "$cmp_out"
hold z always 30 "the key held over two ticks"
z_tick=$caption_tick

# Between two screenshots the game runs on; should the first piece come, the shutter went by.
shutter_seen() {
    shot shutter
    panel_px=$(count_colour "$shot_file" "$shutter_panel")
    frame_px=$(count_colour "$shot_file" "$shutter_frame")
    ((panel_px >= 20000 && frame_px >= 2000)) && return 0
    ! piece_after "$z_tick" ||
        fail "the shutter went by between two screenshots (see the shutter shots)" \
            "the shutter on a screenshot" "the first piece at tick $caption_tick"
    return 1
}
wait_for 60 "the shutter to show (see the shutter shots)" shutter_seen
note "shutter at tick $shot_tick: $panel_px panel and $frame_px frame pixels of grey"

# The shutter opened the output again and its sound is in the file from then until the output
# next starts, which is two silent seconds after the last sound at the earliest: the file is
# read now, as later sounds may have started it anew by the end of the game.
shutter_heard() {
    log_poll
    ((sound_ons >= 1)) || return 1
    ((sound_ons == 1)) || fail "the output started again before the shutter was heard in $audio" \
        "one start after the title" "$sound_ons starts"
    peak=$(audio_peak 0 "$(audio_size)")
    ((peak > 1000))
}
wait_for 60 "the shutter heard in $audio (a peak above 1000)" shutter_heard
note "the shutter heard: peak $peak in the output's first $(audio_size) bytes after Z"

piece_spawned() { game_alive && piece_after "$z_tick"; }
wait_for 60 "the first piece (BF non-zero in the caption)" piece_spawned
[[ $caption =~ $status_pattern ]]
first_piece=${BASH_REMATCH[3]} first_x=${BASH_REMATCH[4]}
note "piece $first_piece at column $first_x, tick $caption_tick: $caption"
shot piece

moved_left() {
    [[ $caption =~ $status_pattern ]] && ((BASH_REMATCH[4] < first_x))
}
hold Left moved_left 30 "BX below $first_x"
note "moved left at tick $caption_tick: $caption"
shot moved

# A lock shows as the X/Y caption for its one tick.
locked() { [[ $caption =~ $lock_pattern ]]; }
hold Down locked 60 "a lock caption X/Y"
note "locked at tick $caption_tick: $caption"
shot locked

###############################################################################################
step "5. Alt+Enter switches to full screen and back, and is not button 2"
full_screen() { xprop -id "$main" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }
windowed() { ! full_screen; }
hold alt+Return full_screen 30 "the window full screen"
geometry=$(xwininfo -id "$main")
[[ $geometry != *"Width: 640"* ]] || fail "full screen kept the window's size" "1024x768" \
    "$(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"
hold alt+Return windowed 30 "the window back in a window"
back_to_size() { [[ $(xwininfo -id "$main") == *"Width: 640"*"Height: 480"* ]]; }
wait_for 30 "the window back at 640x480" back_to_size
note "full screen and back; caption $caption"

###############################################################################################
step "6. Alt+F4 closes the game, which saves the best score"
resume_game
xdotool key alt+F4
wait_for 60 "the game to end after Alt+F4" game_ended
((game_status == 0)) || fail "the game's exit status after Alt+F4" "0" "$game_status"
[[ -f $gamedir/score.atb ]] || fail "the game wrote no score.atb"
score=$(od -An -c "$gamedir/score.atb" | tr -s ' ' | sed 's/^ //')
[[ $score == '0 \r \n' ]] || fail "score.atb holds the wrong bytes" '0 \r \n' "$score"
log_poll
final_tick=$tick_now
note "exit status 0, score.atb = \"0\\r\\n\", $final_tick ticks played"

###############################################################################################
step "7. The window showed the headless replay of its own recording"
mkdir -p "$work/replay"
(cd "$work/replay" && "$game" --headless --replay "$gamedir/rec.qrp" --trace trace.txt) \
    >"$work/replay.log" 2>&1 || fail "the headless replay of rec.qrp failed: $(cat "$work/replay.log")"
cp -- "$work/replay/trace.txt" "$out/trace.txt"
# Enter is button 2, but not while Alt is held for the full-screen switch; nothing else here
# presses X or Enter.
! grep -n stButton2 "$gamedir/rec.qrp" ||
    fail "Alt+Enter was taken as button 2 as well" "no stButton2 in rec.qrp" "the lines above"
traced=$(wc -l <"$work/replay/trace.txt")
((traced == final_tick)) ||
    fail "the recording does not hold every tick played" "$final_tick ticks" "$traced ticks"
# Every tick's caption, as the game logged it, and every window title read from X, is the
# trace's caption of the same tick.
awk '$1 == "tick" { c = $0; sub(/^tick [0-9]+ [0-9]+ /, "", c); print $2, c }' \
    "$gamedir/ticks.txt" >"$out/logged-captions.txt"
logged=$(wc -l <"$out/logged-captions.txt")
((logged == final_tick)) || fail "the tick log misses ticks" "$final_tick" "$logged"
for seen in logged window; do
    mismatch=$(awk -v seen="$seen" 'NR == FNR { traced[$1] = $2; next }
                    traced[$1] != $2 { printf "tick %s: %s %s, headless %s\n", $1, seen, $2, traced[$1] }' \
        "$work/replay/trace.txt" "$out/$seen-captions.txt" | head -n 5)
    [[ -z $mismatch ]] || fail "captions in the window differ from the headless replay" \
        "the trace's captions" "$mismatch"
done
note "the captions of all $final_tick ticks and $(wc -l <"$window_captions") window titles agree"

max_shot=$(awk '$1 > m { m = $1 } END { print m + 0 }' "$shots")
(cd "$work/replay" && "$game" --headless --replay "$gamedir/rec.qrp" --ticks "$max_shot" \
    --frames frames) >"$work/replay.log" 2>&1 ||
    fail "the headless replay could not write its frames: $(cat "$work/replay.log")"
while read -r t file; do
    frame=$work/replay/frames/$(printf '%06d' "$t").bmp
    if ! same_pixels "$file" "$frame"; then
        cp -- "$frame" "$out/shots/$(printf '%06d' "$t")-headless.bmp"
        fail "the screenshot of tick $t differs from the headless frame of tick $t ($file)" \
            "0 differing pixels" "$differing"
    fi
done <"$shots"
note "$(wc -l <"$shots") screenshots equal the headless frames of their ticks"

###############################################################################################
step "8. Sound: silent on the title, the shutter heard after Z"
# Every time the output started, it played on for the two silent seconds before it rested.
for ((i = 1; i <= sound_offs - 1 && i <= sound_ons; i++)); do
    played=$((off_asked[i + 1] - on_asked[i]))
    ((played >= 2000000)) || fail "the sound output stopped early (start $i)" \
        "at least 2 s from its start to its rest" "$((played / 1000)) ms"
done
note "first $silent_bytes bytes silent; peak $peak after Z; $sound_ons starts after the title"

echo "PASS: the live game played as the headless one"
