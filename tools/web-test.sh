#!/usr/bin/env bash
# Builds the web page and the native game, then tests the page: the WebAssembly program under
# node against the native one, and the page in a headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh cmake ninja-build g++ libsdl2-dev libsdl2-mixer-dev libexpected-dev libtoml11-dev chromium
# The nodejs package brings npm where it comes from its own repository; Debian's has it apart.
command -v npm >/dev/null || bash tools/install-deps.sh npm

# The native program the web one is compared with.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF >/dev/null
cmake --build build-release --target quarnel

bash tools/web.sh --no-serve

# puppeteer-core drives the system's Chromium; it downloads no browser of its own.
modules=build-web/test-node
mkdir -p "$modules"
cp tests/web/package.json tests/web/package-lock.json "$modules/"
if ! cmp -s tests/web/package-lock.json "$modules/installed.json"; then
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
    cp tests/web/package-lock.json "$modules/installed.json"
fi

cmake -B build-web -DQUARNEL_NATIVE_GAME="$PWD/build-release/quarnel" \
    -DQUARNEL_TEST_NODE_MODULES="$PWD/$modules/node_modules" >/dev/null
ctest --test-dir build-web --output-on-failure
