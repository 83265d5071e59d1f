#!/usr/bin/env bash
# The files a desktop and a package take from data/: the manual page renders without a
# warning and documents every flag that --help names, the AppStream metadata and the desktop
# entry pass their validators.
#
# Usage: DataFilesTest.sh PATH-TO-QUARNEL SOURCE-DIR MANUAL-PAGE (the one the build made)
set -euo pipefail
game=$1
data=$2/data
failed=0
fail() {
    echo "FAIL: $1"
    failed=1
}
need() {
    command -v "$1" >/dev/null || { echo "FAIL: needs $1 ($2)"; exit 1; }
}
need groff groff-base
need man man-db
need appstreamcli appstream
need desktop-file-validate desktop-file-utils

page=$3
warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns: $warnings"
for width in 60 80 120; do
    warnings=$(MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man warns at $width columns: $warnings"
done
# Every flag of the usage lines, as the page writes it in roff.
version=$("$game" --version | head -n 1)
grep -q "^\.TH QUARNEL 6 [0-9-]* \"$version\"" "$page" || fail "the page is not for $version"
flags=$("$game" --help | sed '/^$/q' | grep -oE -- '(^|[ [|])--?[a-zA-Z][a-z-]*' |
    sed 's/^[ [|]//' | sort -u)
[[ -n $flags ]] || fail "no flags found in --help"
for flag in $flags; do
    roff=${flag//-/\\-}
    grep -qF -- "$roff" "$page" || fail "the manual page does not name $flag"
done

# The newest release in the metadata and the changelog is the program's.
number=${version#quarnel }
grep -m1 '<release ' "$data/io.github.quarnel.quarnel.metainfo.xml" | grep -qF "version=\"$number\"" ||
    fail "the metadata's newest release is not $number"
head -n 1 "$data/changelog" | grep -qF "quarnel ($number)" || fail "the changelog does not begin with $number"

appstreamcli validate --no-net --pedantic "$data/io.github.quarnel.quarnel.metainfo.xml" ||
    fail "appstreamcli validate"
issues=$(appstreamcli validate --no-net --pedantic \
    "$data/io.github.quarnel.quarnel.metainfo.xml" 2>&1 | grep -E '^[EWIP]:' || true)
[[ -z $issues ]] || fail "AppStream notes: $issues"
desktop-file-validate "$data/io.github.quarnel.quarnel.desktop" || fail "desktop-file-validate"

((failed == 0)) && echo "PASS: manual page, metadata and desktop entry"
exit $failed
