#!/usr/bin/env bash
# Runs one end-to-end scenario (a file in tests/e2e/scenarios/) against the x86_64 Windows
# program under Wine, on a display, a sound server and a Wine prefix of its own.
#
#   tests/e2e/run-scenario.sh NAME [NATIVE_BUILD [WINDOWS_BUILD]]
#
# Exit status 0 when it passed, 1 when it failed, 77 (skipped) when the Windows build is missing.
# E2E_KEEP_FAILED=1 keeps a failed scenario's folder (recordings, logs) for inspection.
#
# A scenario is run again, from the start, for one cause only, and at most twice: the recording
# check proved a sound-path dropout (the scenario ends with status 75). That is a silence of a
# chunk or more in the sound path between Wine and the sound server, after which the file goes on
# where it was, while the program itself counted no underrun of its ring buffer: a race of
# real-time sound with the machine's load, not the program's doing. Every other failure (a crash,
# an exit status other than 0, a wrong status line, wrong files, a wrong sound, an underrun the
# program counted) fails the test at once. Each rerun is printed with its cause and appended to
# E2E_RERUN_LOG (default: e2e-reruns.log in the native build), which the last e2e test totals.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
name=${1:?usage: run-scenario.sh NAME [NATIVE_BUILD [WINDOWS_BUILD]]}
export E2E_SOURCE_DIR="$root"
export E2E_NATIVE_BUILD="${2:-$root/build/native}"
export E2E_WINDOWS_BUILD="${3:-$root/build/mingw-x86_64}"
export E2E_RERUN_LOG="${E2E_RERUN_LOG:-$E2E_NATIVE_BUILD/e2e-reruns.log}"
export E2E_DROPOUT_LOG="${E2E_DROPOUT_LOG:-$E2E_NATIVE_BUILD/e2e-dropouts.log}"
# Where the scenario leaves the cause of a sound-path dropout.
cause_file="$(mktemp /tmp/talvero-e2e-cause.XXXXXX)"
trap 'rm -f "$cause_file"' EXIT
export E2E_CAUSE_FILE="$cause_file"
readonly SCENARIO_LIMIT_IN_S=240  # then TERM, which stops what the scenario started
readonly CLEANUP_LIMIT_IN_S=120   # then KILL
readonly SOUND_PATH_STATUS=75

# shellcheck source=../../scripts/lib/wine-session.sh
source "$root/scripts/lib/wine-session.sh"
if [ ! -f "$E2E_WINDOWS_BUILD/$WINDOWS_PROGRAM_IN_BUILD" ] ||
    [ ! -f "$E2E_WINDOWS_BUILD/tests/talvero_ui_driver.exe" ]; then
    echo "skipped: no x86_64 Windows build in $E2E_WINDOWS_BUILD (scripts/build-windows.sh x86_64)"
    exit 77
fi

# shellcheck source=scenario-run.sh
source "$here/scenario-run.sh"
run_once() {
    e2e_run_scenario_once "$SCENARIO_LIMIT_IN_S" "$CLEANUP_LIMIT_IN_S" \
        "$here/harness.sh" "$here/scenarios/$name.sh" "$name" "$name" "$name"
}

readonly ATTEMPTS=3
status=0
run_once || status=$?
attempt=1
while [ "$status" -eq "$SOUND_PATH_STATUS" ] && [ "$attempt" -lt "$ATTEMPTS" ]; do
    cause=$(tr '\n' ' ' <"$cause_file")
    echo "RERUN $name (attempt $((attempt + 1)) of $ATTEMPTS): sound-path dropout: $cause"
    printf '%s\t%s\t%s\n' "$name" "attempt $((attempt + 1))" "$cause" >>"$E2E_RERUN_LOG"
    : >"$cause_file"
    attempt=$((attempt + 1))
    status=0
    run_once || status=$?
done
if [ "$status" -eq "$SOUND_PATH_STATUS" ]; then
    echo "FAILED: $name: a sound-path dropout in each of $ATTEMPTS attempts"
    status=1
fi
exit "$status"
