#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer for WebAssembly from Debian's own sources, the same versions the
# native build links, and prints the prefix they are installed in. Emscripten's ports would
# download them; Debian's Emscripten cannot. The result is kept outside the checkout, keyed by
# the versions, so a machine builds it once (a few minutes) and then reuses it.
# Expects emscripten and libsdl2-dev/libsdl2-mixer-dev installed (tools/web.sh sees to that).
set -euo pipefail

# shellcheck source=tools/sdl-sources.sh
source "$(dirname "$0")/sdl-sources.sh"
emscripten_version=$(version_of emscripten)
deps_cached wasm-deps "sdl2-${sdl_version}_mixer-${mixer_version}_emscripten-${emscripten_version}"

# Debian's Emscripten runs its tools under node and looks for Debian's node modules there.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

echo "Building SDL2 $sdl_version and SDL2_mixer $mixer_version for WebAssembly into $prefix" >&2
echo "(once per machine; the log is $log)" >&2
trap 'echo "web-deps: failed; see $log" >&2' ERR
deps_fetch_sources
jobs="${QUARNEL_WEB_JOBS:-2}"

stage="$work/prefix"
{
    emcmake cmake -S "$sdl_src" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$stage" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF
    cmake --build "$work/sdl2" -j"$jobs"
    cmake --install "$work/sdl2"
    emcmake cmake -S "$mixer_src" -B "$work/mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DSDL2_DIR="$stage/lib/cmake/SDL2" \
        "${mixer_options[@]}"
    cmake --build "$work/mixer" -j"$jobs"
    cmake --install "$work/mixer"
} >>"$log" 2>&1
deps_done
