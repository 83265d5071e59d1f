#!/usr/bin/env bash
# Builds the Debian package with Debian's hardening flags, checks it with lintian and the
# metadata validators, installs it with apt-get, runs the installed game's --version, and
# removes the package again. Leaves quarnel_<version>_<arch>.deb in build-deb/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh cmake ninja-build g++ libsdl2-dev libsdl2-mixer-dev libexpected-dev libtoml11-dev dpkg-dev file \
    librsvg2-bin lintian appstream desktop-file-utils groff-base man-db

# The flags a Debian package is built with: fortified, stack-protected, read-only relocations
# bound at start, position-independent. CMake takes no CPPFLAGS, so they join CXXFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

rm -rf build-deb
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_TESTS=OFF
cmake --build build-deb -j2
(cd build-deb && cpack -G DEB)
deb=$(ls build-deb/quarnel_*.deb)
echo "Built $deb:"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

echo "Checking the metadata and the package"
appstreamcli validate --no-net --pedantic data/io.github.quarnel.quarnel.metainfo.xml
desktop-file-validate data/io.github.quarnel.quarnel.desktop
# Errors and warnings fail the package; informational tags are shown (the README lists the
# one accepted).
lintian --fail-on error,warning --display-info "$deb"

echo "Installing it"
was_installed=$(dpkg-query -W -f='${Status}' quarnel 2>/dev/null || true)
if [[ $was_installed == *"install ok installed"* ]]; then
    echo "quarnel is installed already; not touching it" >&2
    exit 1
fi
trap 'apt-get remove -y -qq quarnel >/dev/null 2>&1 || true' EXIT
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "./$deb"
/usr/games/quarnel --version
version=$(/usr/games/quarnel --version | head -n 1)
[[ $version == "quarnel $(dpkg-deb -f "$deb" Version)" ]] ||
    { echo "the installed game says '$version'" >&2; exit 1; }
apt-get remove -y -qq quarnel
trap - EXIT
if dpkg-query -W -f='${Status}' quarnel 2>/dev/null | grep -q 'install ok installed'; then
    echo "quarnel is still installed after its removal" >&2
    exit 1
fi
echo "Package built, lint-free, installed, run and removed: $deb"
