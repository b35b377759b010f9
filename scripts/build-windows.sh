#!/usr/bin/env bash
# Cross-compiles the Windows program with MinGW-w64: both flavours, or the ones named.
#
#   scripts/build-windows.sh            # x86_64 and i686
#   scripts/build-windows.sh x86_64     # one flavour
#
# The programs land in build/mingw-<flavour>/bin/"TALVERO Media Player.exe". Each must need
# nothing but DLLs that come with Windows; the script fails if one needs another.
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
scripts/fetch-libmad-source.sh >/dev/null
# shellcheck source=lib/wine-session.sh
source scripts/lib/wine-session.sh  # where the program lies in a build folder

# The DLLs every Windows installation has; anything else would have to ship beside the program.
system_dlls="kernel32.dll user32.dll gdi32.dll comdlg32.dll dsound.dll msvcrt.dll advapi32.dll"
system_dlls+=" shell32.dll ole32.dll"

jobs=$(nproc)
for flavour in "${flavours[@]}"; do
    cmake --preset "mingw-$flavour"
    cmake --build --preset "mingw-$flavour" -j "$jobs"

    program="build/mingw-$flavour/$WINDOWS_PROGRAM_IN_BUILD"
    if [ ! -f "$program" ]; then
        echo "build-windows: $program was not built" >&2
        exit 1
    fi
    needed=$("$flavour-w64-mingw32-objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }')
    for dll in $needed; do
        if ! grep -qw -- "$dll" <<<"$system_dlls"; then
            echo "build-windows: $program needs $dll, which Windows does not provide" >&2
            exit 1
        fi
    done
    echo "Built $program (needs: $(echo $needed))"
done
