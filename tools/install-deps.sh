#!/usr/bin/env bash
# Installs the Debian packages named, only those missing: package names, or @GROUP for a group
# of tools/packages (the one list of what the scripts install). --list prints the packages,
# one a line, and installs nothing.
#
#   bash tools/install-deps.sh [--list] @GROUP|PACKAGE...
#
# A group that tools/packages does not define is a usage error (status 2).
set -euo pipefail
list="$(dirname "$0")/packages"

declare -A groups=()
group=
number=0
while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    line=${line%%#*}
    [[ $line =~ ^[[:space:]]*$ ]] && continue
    if [[ $line =~ ^@([a-z0-9-]+)[[:space:]](.*)$ ]]; then
        group=${BASH_REMATCH[1]}
        [[ -v "groups[$group]" ]] && { echo "$list:$number: @$group is defined twice" >&2; exit 2; }
        groups[$group]=${BASH_REMATCH[2]}
    elif [[ $line =~ ^[[:space:]] && -n $group ]]; then
        groups[$group]+=" $line"
    else
        echo "$list:$number: expected '@GROUP PACKAGE...' or a line going on with one" >&2
        exit 2
    fi
done <"$list"

declare -A wanted=() seen=()
# add WHERE NAME: a package, or every package of a group (each group once).
add() {
    local where=$1 name=$2 member
    if [[ $name != @* ]]; then
        wanted[$name]=1
        return
    fi
    name=${name#@}
    [[ -v "groups[$name]" ]] || { echo "install-deps: $where: no group @$name in $list" >&2; exit 2; }
    [[ -v "seen[$name]" ]] && return
    seen[$name]=1
    for member in ${groups[$name]}; do
        add "@$name" "$member"
    done
}
list_only=0
if [[ ${1:-} == --list ]]; then
    list_only=1
    shift
fi
(($#)) || { echo "usage: bash tools/install-deps.sh [--list] @GROUP|PACKAGE..." >&2; exit 2; }
for name in "$@"; do
    add "the command line" "$name"
done

if ((list_only)); then
    printf '%s\n' "${!wanted[@]}" | sort
    exit 0
fi
missing=()
for pkg in "${!wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort)
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt-get at work (a script run beside this one) is waited for, not failed on.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
