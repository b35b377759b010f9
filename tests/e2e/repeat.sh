#!/usr/bin/env bash
# Runs the whole end-to-end set (every test labelled e2e or e2e-linux, in CTest's order) again
# and again, for the figures of many runs: each run gets a folder of its own in OUT with every
# scenario's output, its rerun and dropout logs and a summary line a scenario. Nothing stops at
# a failure. tests/e2e/repeat-figures.sh totals the folders.
#
#   tests/e2e/repeat.sh OUT FIRST LAST [NATIVE_BUILD [WINDOWS_BUILD]]
#
# Two of these may run at once with different run numbers (each scenario has its own display,
# sound server and Wine prefix); they then compete for the processor, which the figures show.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out=${1:?usage: repeat.sh OUT FIRST LAST [NATIVE_BUILD [WINDOWS_BUILD]]}
first=${2:?usage: repeat.sh OUT FIRST LAST}
last=${3:?usage: repeat.sh OUT FIRST LAST}
native="${4:-$root/build/native}"
windows="${5:-$root/build/mingw-x86_64}"
native="$(cd "$native" && pwd)"
windows="$(cd "$windows" && pwd)"

# The scenarios as CTest lists them: e2e.NAME for the Windows program, e2e-linux.NAME for the
# Linux one (e2e.logs_emptied and e2e.rerun_total are the set's own bookkeeping).
mapfile -t tests < <(ctest --test-dir "$native" -N -L e2e | sed -n 's/^ *Test *#[0-9]*: //p' |
    grep -v -e '^e2e\.logs_emptied$' -e '^e2e\.rerun_total$')
[ "${#tests[@]}" -gt 0 ] || { echo "repeat.sh: no e2e tests in $native" >&2; exit 1; }

for run in $(seq "$first" "$last"); do
    folder="$out/run-$(printf %02d "$run")"
    mkdir -p "$folder"
    export E2E_RERUN_LOG="$folder/reruns.log" E2E_DROPOUT_LOG="$folder/dropouts.log"
    : >"$E2E_RERUN_LOG"
    : >"$E2E_DROPOUT_LOG"
    started=$SECONDS
    echo "run $run started $(date +%T), load $(cut -d' ' -f1-3 /proc/loadavg)" >"$folder/summary"
    for test in "${tests[@]}"; do
        name=${test#*.}
        case $test in
            # The one scenario run twice: again on PipeWire's pulse server.
            e2e-linux.*.pipewire) runner=(env E2E_SOUND_SERVER=pipewire
                bash "$here/linux/run-scenario.sh" "${name%.pipewire}" "$native") ;;
            e2e-linux.*) runner=(bash "$here/linux/run-scenario.sh" "$name" "$native") ;;
            *) runner=(bash "$here/run-scenario.sh" "$name" "$native" "$windows") ;;
        esac
        test_started=$SECONDS
        status=0
        "${runner[@]}" >"$folder/$test.log" 2>&1 || status=$?
        echo "$test status $status $((SECONDS - test_started)) s" >>"$folder/summary"
    done
    echo "run $run ended $(date +%T) after $((SECONDS - started)) s, load $(cut -d' ' -f1-3 /proc/loadavg)" \
        >>"$folder/summary"
done
