#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows in build-windows/: quarnel.exe, the portable zip
# quarnel-VERSION-win64.zip and the installer quarnel-VERSION-win64-setup.exe. SDL2,
# SDL2_mixer and GoogleTest are built for Windows once per machine by windows-deps.sh.
# QUARNEL_WINDOWS_TESTS=ON builds the unit tests too (windows-test.sh runs them under wine).
set -euo pipefail
cd "$(dirname "$0")/.."

# The native SDL and GoogleTest packages are installed for their versions and sources.
bash tools/install-deps.sh cmake ninja-build dpkg-dev g++ g++-mingw-w64-x86-64-posix \
    mingw-w64-tools libsdl2-dev libsdl2-mixer-dev libexpected-dev libtoml11-dev googletest librsvg2-bin \
    icoutils nsis zip
deps=$(bash tools/windows-deps.sh)

tests=${QUARNEL_WINDOWS_TESTS:-OFF}
# -O2 as the Debian package has it: GCC 12 at -O3 warns falsely in the tests.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DSDL2_DIR="$deps/lib/cmake/SDL2" -DSDL2_mixer_DIR="$deps/lib/cmake/SDL2_mixer" \
    -DGTest_DIR="$deps/lib/cmake/GTest" -DQUARNEL_TESTS="$tests" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
targets=(quarnel quarnel_zip quarnel_installer)
if [[ $tests == ON ]]; then
    targets+=(quarnel_rules_tests quarnel_files_tests quarnel_platform_tests quarnel_program_tests)
fi
cmake --build build-windows -j"${QUARNEL_WINDOWS_JOBS:-2}" --target "${targets[@]}"
ls -l build-windows/quarnel.exe build-windows/quarnel-*-win64.zip build-windows/quarnel-*-win64-setup.exe
