#!/usr/bin/env bash
# Measures what the game's page costs in headless Chromium, beside a blank page, an empty 60 Hz
# requestAnimationFrame loop and an empty 8 Hz timer, and prints the figures against their
# targets: the page's main thread behind the first-visit box, on the title, paused (focus
# elsewhere, page hidden) and in play, all of Chromium's CPU, and the ticks' intervals.
#
#   bash tools/web-perf.sh [PAGE_DIR]
#
# Without PAGE_DIR it builds the page into build-web/ and measures that; PAGE_DIR names a
# folder holding quarnel.html, .js and .wasm (another build, say). WEBPERF_SECONDS (default
# 20) sets the length of each window; the run takes about nine times that. The exit status
# is 1 when a figure misses its target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/install-deps.sh" @web-perf >&2
command -v npm >/dev/null || bash "$root/tools/install-deps.sh" npm >&2

if (($#)); then
    page=$(realpath "$1")
    [[ -f $page/quarnel.html ]] || { echo "web-perf: no quarnel.html in $1" >&2; exit 2; }
else
    # Build messages go to stderr, leaving stdout to the figures.
    bash "$root/tools/web.sh" --no-serve >&2
    page=$root/build-web
fi

# puppeteer-core drives the system's Chromium, as in the page's tests; it downloads no browser.
modules=$root/build-web/test-node
mkdir -p "$modules"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
if ! cmp -s "$root/tests/web/package-lock.json" "$modules/installed.json"; then
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error) >&2
    cp "$root/tests/web/package-lock.json" "$modules/installed.json"
fi

figures=$(NODE_PATH=$modules/node_modules node "$root/tools/webperf/measure.mjs" "$page" \
    "${WEBPERF_SECONDS:-20}")
python3 "$root/tools/webperf/report.py" <<<"$figures"
