#!/usr/bin/env bash
# What the portable zip holds: the program, its licence, the guide and the full manual, in one
# folder, the texts with Windows' line ends. The guide names the keys a player needs first and
# the folders as Windows names them; the manual is the manual page laid out as plain text,
# with every option the program itself lists (NATIVE_GAME --help).
set -euo pipefail
zip=$1
native=$2

fail() { echo "FAIL: $zip: $*"; exit 1; }

listing=$(unzip -Z1 "$zip" | sort)
expected=$(printf '%s\n' quarnel/ quarnel/LICENSE.txt quarnel/MANUAL.txt quarnel/README.txt \
    quarnel/quarnel.exe | sort)
[[ $listing == "$expected" ]] || fail "holds"$'\n'"$listing"$'\n'"instead of"$'\n'"$expected"

text() { unzip -p "$zip" "quarnel/$1"; }
for file in LICENSE.txt README.txt MANUAL.txt; do
    # Every line ends in CR LF, and nothing but printable ASCII comes before it.
    bad=$(text "$file" | LC_ALL=C grep -n -v -P '^[\x20-\x7e]*\r$' | head -n1 | cat -A) || true
    [[ -z $bad ]] || fail "$file: a line that is not plain ASCII ending in CR LF: $bad"
done

guide=$(text README.txt | tr -d '\r')
for words in 'P pauses' 'M turns the sound off and on' 'MANUAL.txt' '%APPDATA%\Quarnel' \
    '%APPDATA%\Quarnel\quarnel.toml'; do
    grep -qF -- "$words" <<<"$guide" || fail "README.txt does not say \"$words\""
done
! grep -qiw xdg <<<"$guide" || fail "README.txt speaks of xdg: $(grep -iw xdg <<<"$guide")"

manual=$(text MANUAL.txt | tr -d '\r')
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS SETTINGS FILES; do
    grep -qx -- "$heading" <<<"$manual" || fail "MANUAL.txt has no $heading"
done
options=$("$native" --help | grep -o -E -- '--[a-z][a-z-]+' | sort -u)
[[ -n $options ]] || fail "$native --help lists no options"
for option in $options; do
    grep -qF -- "$option" <<<"$manual" || fail "MANUAL.txt does not describe $option"
done
echo "   the zip holds the program, LICENSE.txt, README.txt and MANUAL.txt" \
    "($(wc -l <<<"$manual") lines, all $(wc -w <<<"$options") options)"
