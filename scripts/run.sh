#!/usr/bin/env bash
# Sets up what is missing, builds the player and starts it.
#
#   scripts/run.sh                  # the Linux program on your desktop
#   scripts/run.sh --xvfb           # the same without a display: on a virtual one (Xvfb)
#   scripts/run.sh --wine [--xvfb]  # the Windows program under Wine, in the folder this is run
#                                   # from (where it keeps "Config.dat" and "Default.list")
#
# The Linux program keeps its "Config.dat" and "Default.list" in $XDG_CONFIG_HOME/talvero
# (~/.config/talvero when XDG_CONFIG_HOME is unset).
set -euo pipefail
start_folder="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

use_xvfb=0
use_wine=0
for argument in "$@"; do
    case "$argument" in
        --xvfb) use_xvfb=1 ;;
        --wine) use_wine=1 ;;
        *)
            echo "usage: scripts/run.sh [--wine] [--xvfb]" >&2
            exit 2
            ;;
    esac
done

# What each way of running needs: the Windows program also needs Wine (and its sound server),
# a virtual display needs Xvfb.
parts=(native)
if [ "$use_wine" = 1 ]; then parts=(windows wine); fi
if [ "$use_xvfb" = 1 ]; then parts+=(display); fi
scripts/setup.sh "${parts[@]}"

if [ "$use_wine" = 1 ]; then
    scripts/build-windows.sh x86_64
else
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$(nproc)" --target talvero
fi

# The display start-up is shared with the tests (it serves the Windows program as well).
source scripts/lib/wine-session.sh
if [ "$use_xvfb" = 1 ]; then
    scratch="$(mktemp -d)"
    trap 'wine_session_stop; rm -rf "$scratch"' EXIT
    # The display's own log says why it did not start; it goes with the scratch folder.
    wine_session_start_display "$scratch" || exit 1
    echo "Started a virtual display $DISPLAY (Xvfb); the player runs there until you close it."
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: run this on a desktop, or with --xvfb to give the player a virtual one." >&2
    exit 1
fi

cd "$start_folder"
if [ "$use_wine" = 1 ]; then
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
    "$WINE" "$root/build/mingw-x86_64/$WINDOWS_PROGRAM_IN_BUILD"
else
    "$root/build/native/bin/talvero"
fi
