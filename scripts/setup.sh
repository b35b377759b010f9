#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the named parts of the project need and that are
# missing. Parts: native (build and unit tests, the Linux program), fixtures (making test MP3
# files), windows (the cross builds), wine (running the Windows program; its display and sound
# server also serve the Linux program's end-to-end tests, which add a session bus), fuzz, bench,
# package (making and checking the release files). No part means all of them.
set -euo pipefail

declare -A PACKAGES=(
    [native]="build-essential cmake pkg-config libgtest-dev libmad0-dev qt6-base-dev libpulse-dev libsdl2-dev pulseaudio pulseaudio-utils desktop-file-utils appstream"
    [fixtures]="lame sox"
    [windows]="g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix dpkg-dev debian-archive-keyring"
    [wine]="wine64 xvfb pulseaudio pulseaudio-utils x11-utils xdotool imagemagick locales dbus libglib2.0-bin pipewire pipewire-pulse wireplumber"
    [fuzz]="clang libclang-rt-14-dev dpkg-dev debian-archive-keyring"
    [package]="zip unzip lintian desktop-file-utils appstream dpkg-dev binutils"
    [bench]="hyperfine madplay mpg123 ffmpeg time lame sox linux-perf valgrind jq libbenchmark-dev"
)

parts=("$@")
if [ ${#parts[@]} -eq 0 ]; then parts=(native fixtures windows wine fuzz package); fi

missing=()
for part in "${parts[@]}"; do
    for package in ${PACKAGES[$part]}; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$package")
        fi
    done
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
