#!/usr/bin/env bash
# Builds SDL2 and SDL2_mixer for WebAssembly from Debian's own sources, the same versions the
# native build links, and prints the prefix they are installed in. Emscripten's ports would
# download them; Debian's Emscripten cannot. The result is kept outside the checkout, keyed by
# the versions, so a machine builds it once (a few minutes) and then reuses it.
# Expects emscripten and libsdl2-dev/libsdl2-mixer-dev installed (tools/web.sh sees to that).
set -euo pipefail

version_of() { dpkg-query -W -f='${Version}' "$1"; }
sdl_version=$(version_of libsdl2-dev)
mixer_version=$(version_of libsdl2-mixer-dev)
emscripten_version=$(version_of emscripten)
key="sdl2-${sdl_version}_mixer-${mixer_version}_emscripten-${emscripten_version}"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/quarnel/wasm-deps"
prefix="$cache_root/$key"
if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
fi

# Debian's Emscripten runs its tools under node and looks for Debian's node modules there.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

# apt-get source needs a deb-src line for the suites the binaries came from.
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding Debian's source packages to apt's sources" >&2
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/quarnel-deb-src.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/quarnel-deb-src.list
    fi
    apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

work="$cache_root/$key.build"
rm -rf "$work" "$prefix"
mkdir -p "$work"
log="$work/build.log"
echo "Building SDL2 $sdl_version and SDL2_mixer $mixer_version for WebAssembly into $prefix" >&2
echo "(once per machine; the log is $log)" >&2
trap 'echo "web-deps: failed; see $log" >&2' ERR
(
    cd "$work"
    apt-get source -qq "libsdl2=$sdl_version" "libsdl2-mixer=$mixer_version"
) >>"$log" 2>&1
sdl_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*' | head -n1)
mixer_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -n1)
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
        -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
    cmake --build "$work/mixer" -j"$jobs"
    cmake --install "$work/mixer"
} >>"$log" 2>&1
touch "$stage/.complete"
mv "$stage" "$prefix"
rm -rf "$work"
echo "$prefix"
