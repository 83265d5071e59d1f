# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with the test that sources this
# Shared by the tests that play the live game on a private X display (sourced, not run): the
# display and its window manager, a window to hand the focus to, and the game's tick log, read
# as it grows. Nothing here races the game's 125 ms tick: the game says in its tick log what
# each tick showed and when it paused, and everything else is waited for with generous limits.
#
# After sourcing, a test calls begin_game_test (or begin_session), then game_folder where the
# game plays in a folder of its own. A test may define keep_on_failure, run before `work` is
# removed.

readonly app_title='Quarnel  Ver.1.1'
# The game's caption in play: score, best, piece, its column and rows.
readonly status_pattern='^POINT:([0-9]+)HIGH:([0-9]+)BF:([0-9]+)/BX:(-?[0-9]+)/BY:(-?[0-9]+)/BYC:(-?[0-9]+)$'
# CTest reports a test ending with this status as skipped (SKIP_RETURN_CODE).
readonly skipped_status=77

started=()  # what the test started, in order; stopped in reverse order at exit
game_pid=   # the running game, if any
game_err=   # its standard error, shown when the test fails
main=       # its window
holder=     # the window that takes the focus to pause the game

# begin_session OUT NAME: `out`, a folder kept when the test fails, made empty; `work`, a new
# temporary folder; the session stopped and `work` removed however the test ends.
begin_session() {
    out=$1
    rm -rf -- "$out"
    work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-$2.XXXXXX")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
}

# begin_game_test NAME ARGS...: for the test CTest runs as NAME with the game as its one
# argument: `game`, and a session whose screenshots and logs stay in NAME-output when it fails.
begin_game_test() {
    if (($# != 2)); then
        echo "usage: $0 PATH-TO-QUARNEL" >&2
        exit 2
    fi
    game=$(readlink -f -- "$2")
    begin_session "$PWD/$1-output" "$1"
}

step() { echo "== $*"; }
note() { echo "   $*"; }

# fail WHAT [EXPECTED SEEN]
fail() {
    echo "FAIL: $1"
    if (($# > 1)); then
        echo "   expected: $2"
        echo "   seen:     $3"
    fi
    if [[ -n $game_err && -s $game_err ]]; then
        echo "   the game's standard error:"
        sed 's/^/     | /' "$game_err" | head -n 60
    fi
    echo "   screenshots and logs: $out"
    exit 1
}

# require_tools TOOL...: the test is skipped, not failed, where one is missing; tools/test.sh
# installs them all.
require_tools() {
    local tool missing=()
    for tool; do command -v "$tool" >/dev/null || missing+=("$tool"); done
    if ((${#missing[@]})); then
        echo "SKIPPED: not installed: ${missing[*]} (tools/test.sh installs them)"
        exit "$skipped_status"
    fi
}

now_us() { local t=$EPOCHREALTIME; echo $((10#${t/[.,]/})); }  # either radix character

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$(($(now_us) + seconds * 1000000))
    until "$@"; do
        (($(now_us) < deadline)) || fail "timed out after $seconds s waiting for $what"
        sleep 0.05
    done
}

# game_folder: the folder the game is started in, gamedir (its standard error in game_err),
# whose logs, recordings and errors are kept in the test's output when it fails.
game_folder() {
    mkdir -p -- "$out"
    gamedir=$work/game
    game_err=$gamedir/game.err
    mkdir -p -- "$gamedir"
    # shellcheck disable=SC2317  # called by the exit trap
    keep_on_failure() { cp -- "$gamedir"/*.txt "$gamedir"/*.qrp "$gamedir"/game.* "$out"/ 2>/dev/null; }
}

# stop PID: asks the process to end, then makes it.
stop() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    local status=$? i
    set +e
    [[ -n $game_pid ]] && stop "$game_pid"
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do stop "${started[i]}"; done
    if ((status == 0 || status == skipped_status)); then
        rm -rf -- "$out"
    else
        declare -F keep_on_failure >/dev/null && keep_on_failure
        cp -- "$work"/*.log "$out"/ 2>/dev/null
    fi
    # A test may have made folders read-only; removing them needs them writable again.
    chmod -R u+w -- "$work" 2>/dev/null
    rm -rf -- "$work"
    exit "$status"
}

game_alive() { [[ -n $game_pid ]] && kill -0 "$game_pid" 2>/dev/null; }

# game_ended: true once the game has exited; sets game_status and forgets its number.
game_ended() {
    game_alive && return 1
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=
}

display_ready() { [[ -s $work/display && $(cat "$work/display") =~ ^[0-9]+$ ]]; }
wm_ready() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id #"* ]]; }

# start_x: a display of its own, openbox managing it, and the focus holder.
start_x() {
    # The server picks a free display and tells its number on fd 3 once it takes connections.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    started+=($!)
    wait_for 60 "Xvfb to start" display_ready
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY
    # Openbox gives new windows the focus, without which the game never ticks; its own home
    # keeps any personal configuration out.
    mkdir -p -- "$work/home"
    # Nor does the player's own settings file reach the game.
    export XDG_CONFIG_HOME=$work/home/.config
    HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
    started+=($!)
    wait_for 60 "openbox to manage the display" wm_ready
    start_holder
}

# A small window in the corner, away from the game's, to take the focus: the game ticks only
# while its window has it, so this pauses the game. Started again should it not show.
start_holder() {
    local attempt pid deadline
    for ((attempt = 1; attempt <= 3; attempt++)); do
        xmessage -geometry +0+0 -name e2e-focus-holder "paused" >>"$work/xmessage.log" 2>&1 &
        pid=$!
        started+=("$pid")
        deadline=$(($(now_us) + 30000000))
        while kill -0 "$pid" 2>/dev/null && (($(now_us) < deadline)); do
            holder=$(xdotool search --onlyvisible --classname e2e-focus-holder 2>/dev/null) &&
                [[ -n $holder ]] && {
                holder=${holder%%$'\n'*}
                return 0
            }
            sleep 0.1
        done
        echo "   the focus holder did not show (attempt $attempt), starting it again" >&2
        stop "$pid"
    done
    fail "the focus-holding window never appeared (see xmessage.log)"
}

# focus WINDOW WHAT: gives WINDOW the focus, trying again should the window manager not
# follow at once.
focus() {
    local attempt
    for ((attempt = 1; attempt <= 3; attempt++)); do
        timeout 20 xdotool windowactivate --sync "$1" 2>>"$work/xdotool.log" && return 0
        sleep 0.5
    done
    fail "cannot give the focus to $2"
}

###############################################################################################
# The tick log. log_poll reads the lines written since the last call, whole lines only (a line
# still being written has no newline yet and is left for the next call), and sets:
#   tick_now     the last tick shown, 0 before the first
#   captions[N]  the caption tick N left
#   log_paused   1 from a pause line until ticks start again
#   log_start    when the game started, in microseconds of the monotonic clock
#   tick_at[N]   when tick N was shown, in microseconds of the monotonic clock
#   sound_ons, sound_offs  how many times the sound output started and stopped; the Ith
#                start (from 1) was asked at on_asked[I] and done at on_at[I], likewise the stops
log_open() {
    log_file=$1 log_lines=0 tick_now=0 log_paused=0 log_start=0 sound_ons=0 sound_offs=0
    captions=() tick_at=() on_asked=() on_at=() off_asked=() off_at=()
}

log_poll() {
    local line
    [[ -f $log_file ]] || return 0
    while IFS= read -r line; do
        ((++log_lines))
        if [[ $line =~ ^tick\ ([0-9]+)\ ([0-9]+)\ (.*)$ ]]; then
            tick_now=${BASH_REMATCH[1]}
            tick_at[tick_now]=${BASH_REMATCH[2]}
            captions[tick_now]=${BASH_REMATCH[3]}
            log_paused=0
        elif [[ $line =~ ^start\ ([0-9]+)$ ]]; then
            log_start=${BASH_REMATCH[1]}
        elif [[ $line =~ ^sound\ on\ ([0-9]+)\ ([0-9]+)$ ]]; then
            ((++sound_ons))
            on_asked[sound_ons]=${BASH_REMATCH[1]} on_at[sound_ons]=${BASH_REMATCH[2]}
        elif [[ $line =~ ^sound\ off\ ([0-9]+)\ ([0-9]+)$ ]]; then
            ((++sound_offs))
            off_asked[sound_offs]=${BASH_REMATCH[1]} off_at[sound_offs]=${BASH_REMATCH[2]}
        elif [[ $line == "pause "* ]]; then
            log_paused=1
        elif [[ $line == "resume "* ]]; then
            log_paused=0
        fi
    done < <(tail -n "+$((log_lines + 1))" -- "$log_file")
}

# wait_tick N: waits until tick N has been shown.
wait_tick() {
    local n=$1 deadline=$(($(now_us) + 30000000))
    while log_poll; ((tick_now < n)); do
        game_alive || fail "the game ended while it was being played"
        if (($(now_us) > deadline)); then
            local why="none"
            ((log_paused)) && why="the game paused: its window lost the focus"
            fail "the game stopped ticking" "tick $n within 30 s" "$why, at tick $tick_now"
        fi
        sleep 0.02
    done
}

# find_main: true once the game's window is made; sets main.
find_main() {
    main=$(xdotool search --class quarnel 2>/dev/null) && [[ -n $main ]] || return 1
    main=${main%%$'\n'*}
}
main_shown() { find_main && [[ $(xwininfo -id "$main" 2>/dev/null) == *"Map State: IsViewable"* ]]; }
activate() { focus "$main" "the game's window"; }

game_paused() {
    game_alive || fail "the game ended while it was being paused"
    log_poll
    ((log_paused))
}
game_running() {
    game_alive || fail "the game ended while it was being resumed"
    log_poll
    ((!log_paused))
}

# pause_game / resume_game: hands the focus away and back, and waits until the game's log
# says it has stopped or started ticking. Once paused, no frame is shown until resumed.
pause_game() {
    focus "$holder" "the focus-holding window"
    wait_for 30 "the game to pause without the focus" game_paused
}
resume_game() {
    activate
    wait_for 30 "the game to tick again with the focus" game_running
}

# hold KEY CONDITION [SECONDS WHAT]: with the game running, holds KEY down until the game has
# read it in two ticks and CONDITION holds (30 s unless told). CONDITION is tried on each tick
# in turn, with caption and caption_tick set. The game reads held keys once a tick, so a tap
# between two ticks would never be seen.
hold() {
    local key=$1 condition=$2 seconds=${3:-30} what=${4:-$2} from t deadline
    resume_game
    xdotool keydown "$key"
    # A tick under way as the key went down may have missed it; the ones after cannot.
    log_poll
    from=$tick_now
    deadline=$(($(now_us) + seconds * 1000000))
    for ((t = from + 1; ; t++)); do
        wait_tick "$t"
        caption=${captions[t]} caption_tick=$t
        if ((t >= from + 3)) && $condition; then break; fi
        if (($(now_us) > deadline)); then
            xdotool keyup "$key"
            fail "holding $key for $seconds s did not bring the expected change" \
                "$what" "caption '$caption' at tick $t"
        fi
    done
    xdotool keyup "$key"
}
always() { true; }

# find_box: true when the game's message box is shown; sets box. The box has no class, and
# only _NET_WM_NAME names it, so xdotool cannot search for it.
find_box() {
    local tree
    tree=$(xwininfo -root -tree)
    [[ $tree =~ (0x[0-9a-f]+)\ \"Quarnel\ \ Ver\.1\.1\":\ \(\) ]] || return 1
    box=${BASH_REMATCH[1]}
    [[ $(xwininfo -id "$box" 2>/dev/null) == *"Map State: IsViewable"* ]]
}
box_gone() { [[ $(xwininfo -id "$box" 2>/dev/null) != *"Map State: IsViewable"* ]]; }

# answer_box: presses Return on the box shown and waits for it to close.
answer_box() {
    timeout 20 xdotool windowactivate --sync "$box" key Return 2>>"$work/xdotool.log" ||
        fail "cannot answer the message box"
    wait_for 30 "the message box to close after Return" box_gone
}
