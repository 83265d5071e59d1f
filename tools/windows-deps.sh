#!/usr/bin/env bash
# Builds SDL2, SDL2_mixer and GoogleTest for 64-bit Windows (x86_64-w64-mingw32) from Debian's
# own sources, the same versions the native build links, and prints the prefix they are
# installed in. Static libraries only, so that the program is one .exe. The result is kept
# outside the checkout, keyed by the versions, so a machine builds it once and then reuses it.
# Expects the MinGW-w64 compilers, libsdl2-dev, libsdl2-mixer-dev and googletest installed
# (tools/windows.sh sees to that).
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"

# shellcheck source=tools/sdl-sources.sh
source "$checkout/tools/sdl-sources.sh"
gtest_version=$(version_of googletest)
gcc_version=$(version_of g++-mingw-w64-x86-64-posix)
deps_cached mingw-deps \
    "sdl2-${sdl_version}_mixer-${mixer_version}_gtest-${gtest_version}_mingw-${gcc_version}"

echo "Building SDL2 $sdl_version, SDL2_mixer $mixer_version and GoogleTest $gtest_version for" \
    "Windows into $prefix" >&2
echo "(once per machine; the log is $log)" >&2
trap 'echo "windows-deps: failed; see $log" >&2' ERR
deps_fetch_sources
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
        "${mixer_options[@]}"
    cmake --build "$work/mixer" -j"$jobs"
    cmake --install "$work/mixer"
    cmake -S /usr/src/googletest -B "$work/gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$stage" \
        -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
    cmake --build "$work/gtest" -j"$jobs"
    cmake --install "$work/gtest"
} >>"$log" 2>&1
deps_done
