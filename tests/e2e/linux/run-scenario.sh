#!/usr/bin/env bash
# Runs one end-to-end scenario against the Linux program, on a display and a sound server of its
# own: a file in tests/e2e/linux/scenarios/, or else one of the scenarios shared with the
# Windows program in tests/e2e/scenarios/.
#
#   tests/e2e/linux/run-scenario.sh NAME [NATIVE_BUILD]
#
# Exit status 0 when it passed, 1 when it failed, 77 (skipped) when the program or the driver has
# not been built. E2E_KEEP_FAILED=1 keeps a failed scenario's folder (recordings, logs).
#
# A scenario is run again only when its recording check proved that the sound path, not the
# program, fell silent in the middle of a file (the check's own status for that, which the
# harness turns into status 75), at most twice; every rerun is printed with its cause. Any other
# failure fails the test at once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
name=${1:?usage: run-scenario.sh NAME [NATIVE_BUILD]}
export E2E_SOURCE_DIR="$root"
export E2E_NATIVE_BUILD="${2:-$root/build/native}"
# The same rerun and dropout logs as the Windows scenarios', totalled at the end of the e2e run.
export E2E_RERUN_LOG="${E2E_RERUN_LOG:-$E2E_NATIVE_BUILD/e2e-reruns.log}"
export E2E_DROPOUT_LOG="${E2E_DROPOUT_LOG:-$E2E_NATIVE_BUILD/e2e-dropouts.log}"
readonly SCENARIO_LIMIT_IN_S=240  # then TERM, which stops what the scenario started
readonly CLEANUP_LIMIT_IN_S=60    # then KILL
readonly SOUND_PATH_STATUS=75
readonly RERUNS=2

for file in "$E2E_NATIVE_BUILD/bin/talvero" "$E2E_NATIVE_BUILD/tests/e2e/linux/libtalvero_e2e_qt_driver.so"; do
    if [ ! -f "$file" ]; then
        echo "skipped: $file has not been built (cmake --build --preset native)"
        exit 77
    fi
done

scenario="$here/scenarios/$name.sh"
[ -f "$scenario" ] || scenario="$here/../scenarios/$name.sh"

# shellcheck source=../scenario-run.sh
source "$here/../scenario-run.sh"
run_once() {
    e2e_run_scenario_once "$SCENARIO_LIMIT_IN_S" "$CLEANUP_LIMIT_IN_S" \
        "$here/harness.sh" "$scenario" "linux $name" "$name (Linux program)" "$name"
}

status=0
run_once || status=$?
reruns=0
while [ "$status" -eq "$SOUND_PATH_STATUS" ] && [ "$reruns" -lt "$RERUNS" ]; do
    reruns=$((reruns + 1))
    echo "RERUN $reruns of $name: the recording check proved a silence in the sound path (status $status)"
    printf '%s\t%s\t%s\n' "linux $name" "rerun $reruns" "sound-path dropout" >>"$E2E_RERUN_LOG"
    status=0
    run_once || status=$?
done
exit "$status"
