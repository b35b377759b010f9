#!/usr/bin/env bash
# Sets up what is missing, builds the x86_64 Windows program and starts it under Wine, in the
# folder this is run from (where it keeps "Config.dat" and "Default.list").
#
#   scripts/run.sh            # on a desktop with a display
#   scripts/run.sh --xvfb     # without a display: starts a virtual one (Xvfb) for the program
set -euo pipefail
start_folder="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

use_xvfb=0
if [ "${1:-}" = "--xvfb" ]; then use_xvfb=1; fi

scripts/setup.sh windows wine
scripts/build-windows.sh x86_64

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

if [ "$use_xvfb" = 1 ]; then
    display=70
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display"
    echo "Started a virtual display $DISPLAY (Xvfb); the player runs there until you close it."
elif [ -z "${DISPLAY:-}" ]; then
    echo "No display: run this on a desktop, or with --xvfb to give the player a virtual one." >&2
    exit 1
fi

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
cd "$start_folder"
/usr/lib/wine/wine64 "$root/build/mingw-x86_64/bin/TALVERO Media Player.exe"
