#!/usr/bin/env bash
# Runs one end-to-end scenario (a file in tests/e2e/scenarios/) against the x86_64 Windows
# program under Wine, on a display, a sound server and a Wine prefix of its own.
#
#   tests/e2e/run-scenario.sh NAME [NATIVE_BUILD [WINDOWS_BUILD]]
#
# Exit status 0 when it passed, 1 when it failed, 77 (skipped) when the Windows build is missing.
# E2E_KEEP_FAILED=1 keeps a failed scenario's folder (recordings, logs) for inspection.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
name=${1:?usage: run-scenario.sh NAME [NATIVE_BUILD [WINDOWS_BUILD]]}
export E2E_SOURCE_DIR="$root"
export E2E_NATIVE_BUILD="${2:-$root/build/native}"
export E2E_WINDOWS_BUILD="${3:-$root/build/mingw-x86_64}"

if [ ! -f "$E2E_WINDOWS_BUILD/bin/TALVERO Media Player.exe" ] ||
    [ ! -f "$E2E_WINDOWS_BUILD/tests/talvero_ui_driver.exe" ]; then
    echo "skipped: no x86_64 Windows build in $E2E_WINDOWS_BUILD (scripts/build-windows.sh x86_64)"
    exit 77
fi

# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
# shellcheck disable=SC1090
source "$here/scenarios/$name.sh"
e2e_log "scenario $name"
run_scenario
e2e_log "scenario $name passed"
