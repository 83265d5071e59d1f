#!/usr/bin/env bash
# The Windows build under wine: builds it with its unit tests (windows.sh), then in a wine
# prefix of its own (build-windows/wineprefix) runs those tests through CTest, compares the
# headless output with the native build's byte for byte, plays the live game on an Xvfb
# display, and installs and uninstalls the installer silently. Prints how long each part took.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started_at=$SECONDS
took() { echo "-- $1: $((SECONDS - part_at)) s"; part_at=$SECONDS; }
part_at=$SECONDS

QUARNEL_WINDOWS_TESTS=ON bash tools/windows.sh
took "cross-build (windows.sh)"
bash tools/install-deps.sh @windows-test
# The native game to compare with, as tools/test.sh builds it.
if [[ ! -x build/quarnel ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEL_WERROR=ON >/dev/null
fi
cmake --build build -j2 --target quarnel >/dev/null
native=$root/build/quarnel
exe=$root/build-windows/quarnel.exe
took "native build"

# A prefix of its own, made afresh; one wine server for all the runs, so that each does not wait
# for it to start and stop.
export WINEPREFIX=$root/build-windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
rm -rf -- "$WINEPREFIX"
mkdir -p -- "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
trap 'wineserver -k 2>/dev/null || true' EXIT
wine wineboot -i >/dev/null 2>&1 </dev/null
# A CJK font, so that the Japanese of the game's boxes shows as letters: Windows finds the
# letters its box font lacks through its font links.
cp /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
    /t REG_MULTI_SZ /d 'wqy-zenhei.ttc,WenQuanYi Zen Hei' /f >/dev/null 2>&1
took "wine prefix"

ctest --test-dir build-windows -j2 --output-on-failure
took "unit tests under wine (ctest)"

# Headless: the same bytes as the native game, written to a file and to standard output, from
# a folder with letters outside any code page (the command line and the paths come as UTF-16).
work=$(mktemp -d "${TMPDIR:-/tmp}/quarnel-windows.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf -- "$work"' EXIT
mkdir -p "$work/native" "$work/Zoë 日本"
wdir="$work/Zoë 日本"
cp replays/demo.qrp "$wdir/démo.qrp"
python3 tools/perf/replay.py 30000 20261213 >"$wdir/random.qrp"
cp "$wdir/random.qrp" "$work/native/random.qrp"
same() {
    cmp -s -- "$1" "$2" || {
        echo "FAIL: $3: $1 and $2 differ: $(cmp -- "$1" "$2" 2>&1 | head -n1)"
        exit 1
    }
    echo "   same: $3 ($(stat -c %s -- "$1") bytes)"
}
for replay in demo random; do
    src=$root/replays/demo.qrp
    [[ $replay == random ]] && src=$work/native/random.qrp
    for draws in "" --trace-draws; do
        name=$replay${draws:+-draws}
        (cd "$work/native" && rm -f score.atb &&
            "$native" --headless --replay "$src" --trace "$name.trace" $draws 2>/dev/null)
        wreplay=$([[ $replay == demo ]] && echo démo.qrp || echo random.qrp)
        (cd "$wdir" && rm -f score.atb &&
            wine "$exe" --headless --replay "$wreplay" --trace "$name.trace" $draws 2>/dev/null)
        same "$wdir/$name.trace" "$work/native/$name.trace" "$name trace to a file"
        same "$wdir/score.atb" "$work/native/score.atb" "score.atb after $name"
    done
done
(cd "$wdir" && wine "$exe" --headless --replay - --trace - 2>/dev/null <démo.qrp) >"$work/stdout.trace"
same "$work/stdout.trace" "$work/native/demo.trace" "demo from standard input, trace to standard output"
# A pipe, not a file: the point of the cat.
# shellcheck disable=SC2002
(cd "$wdir" && cat démo.qrp | wine "$exe" --headless --replay - --trace - 2>/dev/null) >"$work/pipe.trace"
same "$work/pipe.trace" "$work/native/demo.trace" "demo through a pipe, trace to a pipe"
same "$work/native/demo-draws.trace" tests/data/demo.trace "native demo trace and tests/data/demo.trace"
(cd "$work/native" && "$native" --headless --replay "$root/replays/demo.qrp" --frames frames 2>/dev/null)
(cd "$wdir" && wine "$exe" --headless --replay démo.qrp --frames "fràmes" 2>/dev/null)
frames=$(find "$work/native/frames" -name '*.bmp' | wc -l)
diff -r -q "$work/native/frames" "$wdir/fràmes" >/dev/null ||
    { echo "FAIL: the demo's frames differ: $(diff -r -q "$work/native/frames" "$wdir/fràmes" | head -n3)"; exit 1; }
echo "   same: all $frames frames of the demo"
# A day's game has the same pieces, and a game link plays its game, as natively.
link=$("$native" --share "$root/replays/demo.qrp" --page-url https://example.org/quarnel/)
for day in 2026-12-13 2027-02-28; do
    (cd "$work/native" && "$native" --headless --daily "$day" --replay random.qrp --trace "day-$day.trace" 2>/dev/null)
    (cd "$wdir" && wine "$exe" --headless --daily "$day" --replay random.qrp --trace "day-$day.trace" 2>/dev/null)
    same "$wdir/day-$day.trace" "$work/native/day-$day.trace" "the day's game of $day"
done
(cd "$wdir" && wine "$exe" --headless --replay "$link" --trace link.trace 2>/dev/null)
same "$wdir/link.trace" "$work/native/demo.trace" "the demo from its game link"
# What stands for no plain file is refused at once, as on Linux.
for bad in NUL CON COM1 "$wdir"; do
    status=0
    wine "$exe" --headless --replay "$bad" 2>"$work/refused.txt" || status=$?
    if ((status != 2)) || ! grep -q "not a regular file" "$work/refused.txt"; then
        echo "FAIL: --replay $bad: status $status: $(cat "$work/refused.txt")"
        exit 1
    fi
done
echo "   refused at once: NUL, CON, COM1, a folder"
took "headless against the native game"

bash tests/windows/LiveGameUnderWine.sh "$exe" "$native"
took "live game under wine on Xvfb"

# The live test's wine server was for its display alone.
wineserver -k 2>/dev/null || true
wineserver -p >/dev/null 2>&1 </dev/null
bash tests/windows/InstallerUnderWine.sh build-windows/quarnel-*-win64-setup.exe
took "installer under wine"
echo "-- the Windows steps took $((SECONDS - started_at)) s in all"
