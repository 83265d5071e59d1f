#!/usr/bin/env bash
# The sound output rests while nothing sounds, on SDL's disk driver, which writes what the
# device plays to a file as it goes and starts the file anew each time the device opens: on
# the title it stops after two silent seconds, the shutter of a new game opens it again and
# is written, it stops once more two seconds after the shutter ends, a turn of the piece opens
# it again, and the mute stops it at once and keeps it stopped while the piece goes on
# turning.
#
# The tick log says when the output started and stopped and what asked for it; the test waits
# on those lines and on the ticks, never on the clock, so a busy machine only makes it slower.
#
# Usage: SoundRestTest.sh PATH-TO-QUARNEL
set -euo pipefail

here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# shellcheck source-path=SCRIPTDIR source=XSession.sh
source "$here/XSession.sh"
begin_game_test SoundRest "$@"
require_tools Xvfb openbox xmessage xdotool xprop xwininfo

readonly bytes_per_second=$((44100 * 2 * 2))  # signed 16-bit stereo
readonly rest_us=2000000
# The shutter: 37915 bytes at 22050 Hz.
readonly shutter_us=$((37915 * 1000000 / 22050))

gamedir=$work/game
audio=$gamedir/audio.raw
game_err=$gamedir/game.err
mkdir -p -- "$gamedir"
printf '0\r\n' >"$gamedir/score.atb"
log_open "$gamedir/ticks.txt"
keep_on_failure() { cp -- "$gamedir"/ticks.txt "$gamedir"/game.err "$audio" "$out"/ 2>/dev/null; }

audio_size() { stat -c %s -- "$audio" 2>/dev/null || echo 0; }
# Largest |sample| of the sound file's bytes [FROM, TO).
audio_peak() {
    dd if="$audio" bs=65536 iflag=skip_bytes,count_bytes skip="$1" count=$(($2 - $1)) status=none |
        od -An -v -td2 --endian=little -w32 |
        awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
             END { print m + 0 }'
}
# Bytes of silence the sound file begins with.
leading_silence() {
    od -An -v -td2 --endian=little -w4 -- "$audio" |
        awk '!found && ($1 != 0 || $2 != 0) { found = NR } END { print found ? (found - 1) * 4 : -1 }'
}

offs_reach() { game_alive || fail "the game ended"; log_poll; ((sound_offs >= $1)); }
ons_reach() { game_alive || fail "the game ended"; log_poll; ((sound_ons >= $1)); }
has_bytes() { (($(audio_size) >= $1)); }
ms() { echo "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }

# The file of a stopped output is closed and stays as it is: over the next eight ticks too.
file_stays() {
    local size tick
    size=$(audio_size)
    log_poll
    tick=$tick_now
    wait_tick $((tick + 8))
    (($(audio_size) == size)) || fail "the sound file grew after the output stopped" \
        "$size bytes" "$(audio_size) bytes"
}

# sound_written WHAT: the file of the output opened last holds a sound within its first second.
sound_written() {
    wait_for 60 "a second of sound output after $1" has_bytes "$bytes_per_second"
    local peak silence
    peak=$(audio_peak 0 "$bytes_per_second")
    ((peak > 1000)) || fail "$1 was not written" "a peak above 1000 in the first second" "peak $peak"
    silence=$(leading_silence)
    note "$1 written, peak $peak, after $(ms $((silence * 1000000 / bytes_per_second))) ms of silence"
}

[[ -x $game ]] || fail "no game program at $1"

step "1. X display and window manager"
start_x

step "2. The title: the output stops after two silent seconds"
(cd "$gamedir" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software \
    SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
    "$game" --window --tick-log ticks.txt) >"$gamedir/game.out" 2>"$game_err" &
game_pid=$!
wait_for 60 "the game's window" main_shown
activate
wait_tick 1
wait_for 60 "the output to stop on the silent title" offs_reach 1
((sound_ons == 0)) || fail "the output started again with nothing played" "no start" "$sound_ons"
((off_asked[1] - log_start >= rest_us)) ||
    fail "the output stopped before two silent seconds" ">= 2 s after the start" \
        "$(ms $(((off_asked[1] - log_start) / 1000))) s"
(($(audio_size) > 0)) || fail "nothing was written while the output ran"
cmp -s -n "$(audio_size)" -- "$audio" /dev/zero || fail "the title was not silent"
file_stays
note "stopped $(ms $(((off_asked[1] - log_start) / 1000))) s after the start," \
    "$(ms $((off_at[1] - off_asked[1]))) ms after it was asked; $(audio_size) bytes of silence"

step "3. Z: the shutter opens the output, and two seconds after it ends it stops"
hold z always 30 "the key held over two ticks"
wait_for 60 "the output to start for the shutter" ons_reach 1
note "started $(ms $((on_at[1] - on_asked[1]))) ms after the shutter was played"
sound_written "the shutter"
wait_for 60 "the output to stop after the shutter" offs_reach 2
rested=$((off_asked[2] - on_asked[1]))
((rested >= shutter_us + rest_us && rested <= shutter_us + rest_us + 5000)) ||
    fail "the output did not stop two seconds after the shutter ended" \
        "$(ms $(((shutter_us + rest_us) / 1000))) s after it was played" "$(ms $((rested / 1000))) s"
file_stays

step "4. A turn of the piece opens the output again; the mute stops it at once"
piece() {
    log_poll
    [[ ${captions[tick_now]} =~ $status_pattern ]] && ((BASH_REMATCH[3] != 0))
}
resume_game
wait_for 60 "the first piece" piece
# Held, the key turns the piece each tick, and each turn sounds.
xdotool keydown z
wait_for 60 "the output to start for the turn" ons_reach 2
sound_written "the turn"
log_poll
muted_from=$tick_now
xdotool key m
wait_for 60 "the output to stop at the mute" offs_reach 3
log_poll
# The turns sound every tick meanwhile: nothing but the mute stops the output.
((off_asked[3] >= tick_at[muted_from])) ||
    fail "the output stopped before the mute" "after tick $muted_from" "asked at ${off_asked[3]}"
# The piece turns on, sounding, and the output stays stopped.
file_stays
xdotool keyup z
log_poll
((sound_ons == 2 && sound_offs == 3)) ||
    fail "the output switched while muted" "2 starts, 3 stops" "$sound_ons starts, $sound_offs stops"
note "stopped $(ms $((off_at[3] - off_asked[3]))) ms after the mute was asked"

step "5. The sound back on, the next turn is heard"
xdotool key m
hold z always 30 "the key held over two ticks"
wait_for 60 "the output to start for a turn after the mute" ons_reach 3
sound_written "a turn after the mute"

# SDL's disk driver says where it writes, each time it opens; the game itself says nothing.
! grep -q '^quarnel: ' "$game_err" || fail "the game reported a fault" "nothing" "$(grep '^quarnel: ' "$game_err")"
echo "PASS: the output rests in silence and at the mute, and starts for the next sound"
