#!/usr/bin/env bash
# Builds the game and its tests in build-sanitize under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the standard library's bounds checks on: all of it, or only
# the targets named.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh @build-sanitize
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARNEL_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build-sanitize "${targets[@]}"
