#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy (bug-prone constructs, needless copies, the
# names of constants) over every .cpp file of the program, the tests, the fuzz targets, the
# benchmarks and the tools, prints each finding once and a line that sums them up, and fails
# on any.
#
#   bash tools/tidy.sh [BUILD_DIR]
#
# Without BUILD_DIR it configures build-clang-tidy/ with clang, tests, benchmarks and fuzz
# targets on, for the compile commands alone: only the headers the build makes are built. A
# BUILD_DIR given is used as it is, and only the files in its compile_commands.json are checked. The files only the
# page's build compiles (they need Emscripten) are not checked. TIDY_JOBS (default 2) sets how
# many files are checked at once. About four minutes on 2 cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh @tidy

if (($#)); then
    build=$1
else
    build="build-clang-tidy"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DQUARNEL_TESTS=ON -DQUARNEL_BENCH=ON -DQUARNEL_FUZZ=ON >/dev/null
fi
[[ -f $build/compile_commands.json ]] || { echo "tidy: no $build/compile_commands.json" >&2; exit 2; }
# The headers the build makes (the table of options) are needed to read the sources.
cmake --build "$build" --target quarnel_option_table >/dev/null

# The tracked sources the build compiles; generated ones live in the build and are not tracked.
mapfile -t files < <(git ls-files -z '*.cpp' | python3 -c '
import json, os, sys
root = os.getcwd()
built = {os.path.normpath(os.path.join(e["directory"], e["file"]))
         for e in json.load(open(sys.argv[1]))}
for name in sys.stdin.read().split("\0"):
    if name and os.path.join(root, name) in built:
        print(name)
' "$build/compile_commands.json")
total=$(git ls-files '*.cpp' | wc -l)

log=$(mktemp)
trap 'rm -rf "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" |
    xargs -0 -n 4 -P "${TIDY_JOBS:-2}" clang-tidy-14 -p "$build" --quiet >"$log" 2>&1 || status=$?

# A header's finding is reported by every file that includes it.
mapfile -t findings < <(sed -n "s|^$PWD/||; /^[^ ].*:[0-9]*:[0-9]*: \(warning\|error\): /p" "$log" |
    sort -u)
((${#findings[@]})) && printf '%s\n' "${findings[@]}"
if ((status != 0 && ${#findings[@]} == 0)); then
    cat "$log" >&2
    echo "tidy: clang-tidy failed with no finding to show" >&2
    exit 1
fi
with=$(printf '%s\n' "${findings[@]}" | sed -n 's/:[0-9]*:[0-9]*: .*//p' | sort -u | grep -c . || true)
echo "tidy: ${#findings[@]} findings in $with files; ${#files[@]} files checked," \
    "$((total - ${#files[@]})) not compiled by this build"
((${#findings[@]} == 0))
