#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (quarnel.html, .js and .wasm, the assets
# inside, and quarnel-node.js, the same program for node) and serves it on
# http://127.0.0.1:8080/ until stopped. --no-serve only builds; QUARNEL_WEB_PORT picks
# another port.
set -euo pipefail
serve=1
for arg in "$@"; do
    case $arg in
        --no-serve) serve=0 ;;
        *)
            echo "usage: bash tools/web.sh [--no-serve]" >&2
            exit 2
            ;;
    esac
done
cd "$(dirname "$0")/.."

# The native SDL packages are installed for their versions: the web build uses the same.
bash tools/install-deps.sh cmake ninja-build dpkg-dev emscripten nodejs python3 librsvg2-bin \
    libsdl2-dev libsdl2-mixer-dev libexpected-dev libtoml11-dev
deps=$(bash tools/web-deps.sh)

export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_WERROR=ON \
    -DCMAKE_FIND_ROOT_PATH="$deps" -DSDL2_DIR="$deps/lib/cmake/SDL2" \
    -DSDL2_mixer_DIR="$deps/lib/cmake/SDL2_mixer" >/dev/null
cmake --build build-web -j"${QUARNEL_WEB_JOBS:-2}"

if ((serve)); then
    port=${QUARNEL_WEB_PORT:-8080}
    echo "Serving the game on http://127.0.0.1:$port/ (Ctrl-C stops)"
    cd build-web
    exec python3 -m http.server --bind 127.0.0.1 "$port"
fi
