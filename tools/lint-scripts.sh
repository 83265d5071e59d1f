#!/usr/bin/env bash
# Checks the repository's shell scripts: shellcheck (at its default severity, sourced files
# followed) over every tracked script, whether named .sh or started by a shell's #! line, and
# every group of tools/packages that a script installs resolves to packages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh @lint-scripts

scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n1 -- "$file" | grep -qE '^#!.*/(env )?(ba|da)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z)
status=0
shellcheck -x -- "${scripts[@]}" || status=1

# A group misspelt in a script would fail only when that script first runs on a new machine.
mapfile -t groups < <(git grep -h -o -E 'install-deps\.sh"? @[a-z0-9-]+' -- "${scripts[@]}" |
    sed 's/.* //' | sort -u)
for group in "${groups[@]}"; do
    bash tools/install-deps.sh --list "$group" >/dev/null || status=1
done
bash tools/install-deps.sh --list @all >/dev/null || status=1

if ((status == 0)); then
    echo "lint-scripts: ${#scripts[@]} scripts clean, ${#groups[@]} package groups resolve"
fi
exit "$status"
