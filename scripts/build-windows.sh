#!/usr/bin/env bash
# Cross-compiles the Windows program with MinGW-w64: both flavours, or the ones named.
#
#   scripts/build-windows.sh            # x86_64 and i686
#   scripts/build-windows.sh x86_64     # one flavour
#
# The programs land in build/mingw-<flavour>/bin/"TALVERO Media Player.exe". Each must need
# nothing but DLLs that come with Windows; the script fails if one needs another. libmad is
# compiled from its Debian source package in third_party/libmad, with no network.
set -euo pipefail
cd "$(dirname "$0")/.."

flavours=("$@")
if [ ${#flavours[@]} -eq 0 ]; then flavours=(x86_64 i686); fi
for flavour in "${flavours[@]}"; do
    case "$flavour" in
        x86_64 | i686) ;;
        *) echo "build-windows: unknown flavour '$flavour' (x86_64 or i686)" >&2; exit 2 ;;
    esac
done

scripts/setup.sh windows
# shellcheck source=lib/wine-session.sh
source scripts/lib/wine-session.sh  # where the program lies in a build folder

source scripts/lib/windows-dlls.sh

jobs=$(nproc)
for flavour in "${flavours[@]}"; do
    cmake --preset "mingw-$flavour"
    cmake --build --preset "mingw-$flavour" -j "$jobs"

    program="build/mingw-$flavour/$WINDOWS_PROGRAM_IN_BUILD"
    if [ ! -f "$program" ]; then
        echo "build-windows: $program was not built" >&2
        exit 1
    fi
    needed="$(check_windows_system_dlls "$flavour" "$program")" || exit 1
    echo "Built $program (needs: $needed)"
done
