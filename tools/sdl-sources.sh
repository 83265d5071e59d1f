# shellcheck shell=bash disable=SC2034  # the variables are for the script that sources this
# Sourced by web-deps.sh and windows-deps.sh: SDL2 and SDL2_mixer from Debian's own sources,
# the versions the native build links, built once per machine into a cache outside the
# checkout, keyed by the versions and the toolchain.

version_of() { dpkg-query -W -f='${Version}' "$1"; }
sdl_version=$(version_of libsdl2-dev)
mixer_version=$(version_of libsdl2-mixer-dev)

# SDL2_mixer reads only the game's WAVE files; the vendored codecs would be downloads.
mixer_options=(-DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON)

# deps_cached KIND KEY: prints the prefix and ends the script when it is built already;
# otherwise sets prefix, work (an empty folder to build in) and log.
deps_cached() {
    local cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/quarnel/$1"
    prefix="$cache_root/$2"
    if [[ -f "$prefix/.complete" ]]; then
        echo "$prefix"
        exit 0
    fi
    work="$cache_root/$2.build"
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    log="$work/build.log"
}

# Unpacks the two source packages into $work and sets sdl_src and mixer_src.
deps_fetch_sources() {
    # apt-get source needs a deb-src line for the suites the binaries came from.
    if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "Adding Debian's source packages to apt's sources" >&2
        if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                >/etc/apt/sources.list.d/quarnel-deb-src.sources
        else
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
                >/etc/apt/sources.list.d/quarnel-deb-src.list
        fi
        apt-get -o DPkg::Lock::Timeout=600 update -qq
    fi
    (
        cd "$work" || exit 1
        apt-get source -qq "libsdl2=$sdl_version" "libsdl2-mixer=$mixer_version"
    ) >>"$log" 2>&1
    sdl_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*' | head -n1)
    mixer_src=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -n1)
}

# The staged prefix ($work/prefix) becomes the cached one, and its path is printed.
deps_done() {
    touch "$work/prefix/.complete"
    mv "$work/prefix" "$prefix"
    rm -rf "$work"
    echo "$prefix"
}
