#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the named parts of the project need and that are
# missing. Parts: native (build and unit tests, the Linux program), display (a virtual display
# for the Linux program: scripts/run.sh --xvfb), fixtures (making test MP3 files), windows (the
# cross builds), i686 (the engine's 32-bit build and qemu-i386, which runs it), guest (the
# emulated machine that runs the i686 Windows program), wine (running the Windows program; its
# display and sound server also serve the Linux program's end-to-end tests, which add a session
# bus and playerctl, the desktop's media-key client), pipewire (the end-to-end scenario on
# PipeWire's pulse server), fuzz, bench, package (making and checking the release files).
# No part means all of them but bench and guest.
#
#   scripts/setup.sh [PART...]            installs what is missing
#   scripts/setup.sh --print [PART...]    prints the packages of the parts, installs nothing
#
# As root apt-get runs as it is; otherwise through sudo. Without sudo it names the command to run
# as root and fails.
#
# The tests' sound server, PulseAudio, is not installed as a package where a desktop sound server
# is set up (PipeWire's pulse server): Debian's pulseaudio package enables its user service,
# socket and autostart entry for every user, which would compete with that server at the next
# login. There only the libraries it needs are installed, and the daemon is unpacked into
# build/tools/pulseaudio, where the tests run it (scripts/lib/wine-session.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
private_pulseaudio="$root/build/tools/pulseaudio"

declare -A PACKAGES=(
    [native]="build-essential cmake pkg-config libgtest-dev libmad0-dev qt6-base-dev libpulse-dev libsdl2-dev desktop-file-utils appstream"
    [display]="xvfb"
    [fixtures]="lame sox"
    [windows]="g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix dpkg-dev"
    [i686]="g++-i686-linux-gnu qemu-user googletest dpkg-dev file"
    [guest]="qemu-system-x86 debootstrap e2fsprogs zip unzip"
    [wine]="wine64 xvfb pulseaudio pulseaudio-utils x11-utils xdotool imagemagick locales dbus libglib2.0-bin playerctl"
    [fuzz]="clang libclang-rt-14-dev dpkg-dev"
    [package]="zip unzip lintian desktop-file-utils appstream dpkg-dev binutils"
    [pipewire]="pipewire pipewire-pulse wireplumber dbus"
    [bench]="hyperfine madplay mpg123 ffmpeg time lame sox linux-perf valgrind jq libbenchmark-dev python3-mutagen"
)

print_only=0
if [ "${1:-}" = "--print" ]; then
    print_only=1
    shift
fi
parts=("$@")
if [ ${#parts[@]} -eq 0 ]; then parts=(native display fixtures windows i686 wine pipewire fuzz package); fi
for part in "${parts[@]}"; do
    if [ -z "${PACKAGES[$part]+set}" ]; then
        echo "setup: unknown part '$part' (${!PACKAGES[*]})" >&2
        exit 2
    fi
done

if [ "$print_only" = 1 ]; then
    for part in "${parts[@]}"; do echo "${PACKAGES[$part]}"; done | tr ' ' '\n' | sort -u
    exit 0
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"
}

# A sound server of the desktop's own: PipeWire's pulse server installed, or a server's socket in
# a user's runtime folder.
desktop_sound_server() {
    installed pipewire-pulse && return 0
    compgen -G '/run/user/*/pulse/native' >/dev/null
}

missing=()
for part in "${parts[@]}"; do
    for package in ${PACKAGES[$part]}; do
        installed "$package" || missing+=("$package")
    done
done

# PipeWire is only for the end-to-end scenario that runs on its pulse server. Its package enables
# a user service for everyone, which would compete with the sound server of a desktop session at
# the next login, so it is installed only on a machine without one; the scenario then skips.
desktop_session() {
    compgen -G '/run/user/*/bus' >/dev/null || compgen -G '/run/user/*/pulse/native' >/dev/null
}
if [[ " ${parts[*]} " == *" pipewire "* ]] && ! installed pipewire-pulse && desktop_session; then
    echo "setup: a desktop session runs here, so PipeWire is not installed (its scenario skips)"
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" |
        grep -vx -e pipewire -e pipewire-pulse -e wireplumber || true)
fi

unpack_pulseaudio=0
if [[ " ${missing[*]} " == *" pulseaudio "* ]] && desktop_sound_server; then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | grep -vx pulseaudio || true)
    if [ -x "$private_pulseaudio/usr/bin/pulseaudio" ]; then
        echo "setup: the tests' PulseAudio daemon is unpacked in $private_pulseaudio"
    else
        unpack_pulseaudio=1
        echo "setup: a desktop sound server is set up here, so the pulseaudio package is not"
        echo "setup: installed; its daemon is unpacked into $private_pulseaudio for the tests"
        # Its libraries only: no service, socket or autostart entry comes with them.
        for package in $(apt-cache depends --no-recommends --no-suggests --no-conflicts \
            --no-breaks --no-replaces --no-enhances pulseaudio | awk '$1 ~ /^[|]?Depends:$/ { print $2 }'); do
            case "$package" in
                lib*-plugins | "<"*) ;;
                lib*) installed "$package" || missing+=("$package") ;;
            esac
        done
    fi
fi

# The same package may be named by two parts.
if [ ${#missing[@]} -gt 0 ]; then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
fi

if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: these Debian packages are missing: ${missing[*]}" >&2
            echo "setup: there is no sudo here; run this as root, then this script again:" >&2
            echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends "${missing[@]}"
fi

if [ "$unpack_pulseaudio" = 1 ]; then
    download="$(mktemp -d)"
    trap 'rm -rf "$download"' EXIT
    (cd "$download" && apt-get download -q pulseaudio)
    rm -rf "$private_pulseaudio"
    mkdir -p "$private_pulseaudio"
    dpkg-deb -x "$download"/pulseaudio_*.deb "$private_pulseaudio"
fi
