#!/usr/bin/env bash
# Starts the game as the menu does, with the desktop entry's command in the home directory,
# and checks that the best score is kept under ~/.local/share/quarnel, made private, and not
# at the top of the home directory.
#
# Usage: MenuEntryTest.sh PATH-TO-QUARNEL PATH-TO-DESKTOP-FILE
set -euo pipefail

game=$(readlink -f -- "$1")
desktop=$2
here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan-system-libraries.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
home=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-menu.XXXXXX")
trap 'rm -rf -- "$home"' EXIT

fail() {
    echo "FAIL: $1"
    sed 's/^/     | /' "$home/.err" 2>/dev/null || true
    exit 1
}

# The entry's command: the program by name, then its arguments.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a command <<<"$exec_line"
[[ ${command[0]} == quarnel ]] || fail "the entry runs '${command[0]}', not quarnel"

status=0
(cd "$home" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" SDL_VIDEODRIVER=offscreen \
    SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM 3 \
    "$game" "${command[@]:1}" --window) >"$home/.out" 2>"$home/.err" || status=$?

((status == 0)) || fail "exit status: expected 0, got $status"
data=$home/.local/share/quarnel
[[ -f $data/score.atb ]] || fail "no score.atb in ~/.local/share/quarnel"
[[ ! -e $home/score.atb ]] || fail "score.atb was left at the top of the home directory"
[[ $(stat -c %a "$data") == 700 ]] || fail "$data has mode $(stat -c %a "$data"), not 700"
echo "PASS: the menu's game keeps its best score in ~/.local/share/quarnel"
