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

source scripts/lib/wine-session.sh
if [ "$use_xvfb" = 1 ]; then
    scratch="$(mktemp -d)"
    trap 'wine_session_stop; rm -rf "$scratch"' EXIT
    wine_session_start_display "$scratch"
    echo "Started a virtual display $DISPLAY (Xvfb); the player runs there until you close it."
elif [ -z "${DISPLAY:-}" ]; then
    echo "No display: run this on a desktop, or with --xvfb to give the player a virtual one." >&2
    exit 1
fi

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
cd "$start_folder"
"$WINE" "$root/build/mingw-x86_64/$WINDOWS_PROGRAM_IN_BUILD"
