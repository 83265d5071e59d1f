#!/usr/bin/env bash
# Builds SDL2, SDL2_mixer and GoogleTest for 64-bit Windows (x86_64-w64-mingw32) from Debian's
# own sources, the same versions the native build links, and prints the prefix they are
# installed in. Static libraries only, so that the program is one .exe. The result is kept
# outside the checkout, keyed by the versions, so a machine builds it once and then reuses it.
# Expects the MinGW-w64 compilers, libsdl2-dev, libsdl2-mixer-dev and googletest installed
# (tools/windows.sh sees to that).
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"

version_of() { dpkg-query -W -f='${Version}' "$1"; }
sdl_version=$(version_of libsdl2-dev)
mixer_version=$(version_of libsdl2-mixer-dev)
gtest_version=$(version_of googletest)
gcc_version=$(version_of g++-mingw-w64-x86-64-posix)
key="sdl2-${sdl_version}_mixer-${mixer_version}_gtest-${gtest_version}_mingw-${gcc_version}"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/quarnel/mingw-deps"
prefix="$cache_root/$key"
if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
fi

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
echo "Building SDL2 $sdl_version, SDL2_mixer $mixer_version and GoogleTest $gtest_version for" \
    "Windows into $prefix" >&2
echo "(once per machine; the log is $log)" >&2
trap 'echo "windows-deps: failed; see $log" >&2' ERR
(
    cd "$work"
    apt-get source -qq "libsdl2=$sdl_version" "libsdl2-mixer=$mixer_version"
) >>"$log" 2>&1
sdl_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*' | head -n1)
mixer_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -n1)
jobs="${QUARNEL_WINDOWS_JOBS:-2}"
toolchain="$checkout/cmake/mingw-w64-x86_64.cmake"

stage="$work/prefix"
{
    cmake -S "$sdl_src" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$stage" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
    cmake --build "$work/sdl2" -j"$jobs"
    cmake --install "$work/sdl2"
    cmake -S "$mixer_src" -B "$work/mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$stage" \
        -DCMAKE_FIND_ROOT_PATH="$stage" -DSDL2_DIR="$stage/lib/cmake/SDL2" \
        -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
    cmake --build "$work/mixer" -j"$jobs"
    cmake --install "$work/mixer"
    cmake -S /usr/src/googletest -B "$work/gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$stage" \
        -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
    cmake --build "$work/gtest" -j"$jobs"
    cmake --install "$work/gtest"
} >>"$log" 2>&1
touch "$stage/.complete"
mv "$stage" "$prefix"
rm -rf "$work"
echo "$prefix"
