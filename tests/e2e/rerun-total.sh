#!/usr/bin/env bash
# Prints how many end-to-end scenarios were run again in this e2e run, and why (each line of the
# rerun log that tests/e2e/run-scenario.sh keeps): a rising count shows the sound path, or the
# machine, getting worse.
#
#   tests/e2e/rerun-total.sh [NATIVE_BUILD]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build/native}"
log="${E2E_RERUN_LOG:-$build/e2e-reruns.log}"
count=0
[ -f "$log" ] && count=$(wc -l <"$log")
echo "e2e reruns for sound-path dropouts: $count"
if [ "$count" -gt 0 ]; then
    while IFS=$'\t' read -r scenario what cause; do
        echo "  $scenario, $what: $cause"
    done <"$log"
fi
