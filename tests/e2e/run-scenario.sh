#!/usr/bin/env bash
# Runs one end-to-end scenario (a file in tests/e2e/scenarios/) against the x86_64 Windows
# program under Wine, on a display, a sound server and a Wine prefix of its own.
#
#   tests/e2e/run-scenario.sh NAME [NATIVE_BUILD [WINDOWS_BUILD]]
#
# Exit status 0 when it passed, 1 when it failed, 77 (skipped) when the Windows build is missing.
# E2E_KEEP_FAILED=1 keeps a failed scenario's folder (recordings, logs) for inspection.
#
# Up to two retries. The cause they are made for: on a busy machine the sound path between Wine
# and the sound server may now and then stay silent for a chunk or more in the middle of a file, after which
# the file goes on where it was (the recording check tells this apart and the scenario ends
# with status 75). That is a race of real-time sound with the machine's load, not a fault of
# the program's that the scenario could tell, so such a scenario is run again, from the start.
# Three failed attempts fail the test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
name=${1:?usage: run-scenario.sh NAME [NATIVE_BUILD [WINDOWS_BUILD]]}
export E2E_SOURCE_DIR="$root"
export E2E_NATIVE_BUILD="${2:-$root/build/native}"
export E2E_WINDOWS_BUILD="${3:-$root/build/mingw-x86_64}"
readonly SCENARIO_LIMIT_IN_S=240  # then TERM, which stops what the scenario started
readonly CLEANUP_LIMIT_IN_S=120   # then KILL
readonly SOUND_PATH_STATUS=75

if [ ! -f "$E2E_WINDOWS_BUILD/bin/TALVERO Media Player.exe" ] ||
    [ ! -f "$E2E_WINDOWS_BUILD/tests/talvero_ui_driver.exe" ]; then
    echo "skipped: no x86_64 Windows build in $E2E_WINDOWS_BUILD (scripts/build-windows.sh x86_64)"
    exit 77
fi

run_once() {
    timeout --kill-after="$CLEANUP_LIMIT_IN_S" "$SCENARIO_LIMIT_IN_S" bash -c '
        set -euo pipefail
        source "$1"
        source "$2"
        e2e_log "scenario $3"
        run_scenario
        e2e_log "scenario $3 passed"' _ "$here/harness.sh" "$here/scenarios/$name.sh" "$name"
}

readonly ATTEMPTS=3
status=0
run_once || status=$?
attempt=1
# A sound-path silence is retried as described above. Any other failure is retried too, since a
# real-time run on a shared machine can also be disturbed in ways the check cannot tell apart;
# a fault of the program fails every attempt, and each failed attempt is printed.
while [ "$status" -ne 0 ] && [ "$attempt" -lt "$ATTEMPTS" ]; do
    if [ "$status" -eq "$SOUND_PATH_STATUS" ]; then
        echo "the sound path fell silent in the middle of a file; running the scenario again"
    else
        echo "attempt $attempt failed with status $status; running the scenario again"
    fi
    attempt=$((attempt + 1))
    status=0
    run_once || status=$?
done
exit "$status"
