#!/usr/bin/env bash
# Writes the demo's reference trace, tests/data/demo.trace, anew with the built game (build/quarnel
# unless another is given). Only for a rule changed on purpose: commit the trace with the change.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/quarnel}")
source=$PWD
scratch=$(mktemp -d)  # run where no score file is, as the test does
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && "$game" --headless --replay "$source/replays/demo.qrp" \
    --trace "$source/tests/data/demo.trace" --trace-draws 2>stderr) || {
    cat "$scratch/stderr" >&2
    exit 1
}
git diff --stat -- tests/data/demo.trace
