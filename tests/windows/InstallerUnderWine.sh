#!/usr/bin/env bash
# The installer under wine, in the prefix WINEPREFIX names: a silent install puts the program
# with its icon in Program Files, a Start-menu entry that keeps the score in %APPDATA%\Quarnel,
# and an uninstaller in Apps & features; the silent uninstall removes all of it but the score.
set -euo pipefail
setup=$(realpath -- "$1")
root=$(cd "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd)
: "${WINEPREFIX:?the prefix to install into}"
drive=$WINEPREFIX/drive_c
dir="$drive/Program Files/Quarnel"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Quarnel.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarnel'
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
scoredir=$(winepath -u "$appdata\\Quarnel" 2>/dev/null)

fail() { echo "FAIL: $*"; exit 1; }
now_us() { local t=$EPOCHREALTIME; echo $((10#${t/[.,]/})); }
# wait_for SECONDS WHAT COMMAND...
wait_for() {
    local deadline=$(($(now_us) + $1 * 1000000)) what=$2
    shift 2
    until "$@"; do
        (($(now_us) < deadline)) || fail "timed out waiting for $what"
        sleep 0.1
    done
}

wine "$setup" /S
# The installer's own window (none when silent) does not outlive it; the files are there.
for file in quarnel.exe LICENSE.txt README.txt MANUAL.txt uninstall.exe; do
    [[ -f $dir/$file ]] || fail "not installed: $dir/$file"
done
wrestool -l "$dir/quarnel.exe" | grep -q -- '--type=14' || fail "the program has no icon"
[[ -f $link ]] || fail "no Start-menu entry at $link"
strings -el "$link" | grep -qx -- '--data-dir xdg' ||
    fail "the Start-menu entry does not start the game with --data-dir xdg"
wine reg query "$key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' ||
    fail "no uninstaller registered under $key"
echo "   installed: program, licence, guide, manual, icon, Start-menu entry, uninstaller in $key"

# As the Start-menu entry starts it: the score goes to %APPDATA%\Quarnel.
rm -rf -- "$scoredir"
wine "$dir/quarnel.exe" --data-dir xdg --headless --replay "$(winepath -w "$root/replays/demo.qrp")" \
    2>/dev/null || fail "the installed program did not run"
[[ $(cat "$scoredir/score.atb") == $'0\r' ]] || fail "no score.atb in $scoredir"
echo "   the Start-menu entry's program keeps score.atb in $appdata\\Quarnel"

# The uninstaller runs a copy of itself from the temporary folder and returns at once.
wine "$dir/uninstall.exe" /S
gone() { [[ ! -e $dir ]]; }
wait_for 60 "the uninstaller to remove $dir" gone
[[ ! -e $link ]] || fail "the Start-menu entry is left"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller is still registered"
[[ -f $scoredir/score.atb ]] || fail "the uninstall took the player's score"
echo "   uninstalled: all gone but $appdata\\Quarnel\\score.atb"
