# Sourced by tests/e2e/run-scenario.sh and tests/e2e/linux/run-scenario.sh: one run of a scenario,
# in a shell of its own with the harness, ended when it outlasts LIMIT_S seconds (TERM, which
# stops what the scenario started; KILL after CLEANUP_LIMIT_S more).
#
#   e2e_run_scenario_once LIMIT_S CLEANUP_LIMIT_S HARNESS SCENARIO_FILE SCENARIO_ID START_NOTE NAME
#     SCENARIO_ID goes to E2E_SCENARIO; the log says "scenario START_NOTE" at the start and
#     "scenario NAME passed" at the end. Returns the scenario's exit status.
e2e_run_scenario_once() {
    local limit=$1 cleanup_limit=$2
    shift 2
    timeout --kill-after="$cleanup_limit" "$limit" bash -c '
        set -euo pipefail
        source "$1"
        source "$2"
        export E2E_SCENARIO="$3"
        e2e_log "scenario $4"
        run_scenario
        e2e_log "scenario $5 passed"' _ "$@"
}
