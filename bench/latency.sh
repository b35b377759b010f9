#!/usr/bin/env bash
# Latency of the Windows program under Wine, read from the recorded sound: how long after Play
# the file's first frame reaches the sink, after a Volume Down press the level changes, and
# after Stop the last sound ends. Uses the end-to-end harness (its own display, sound server
# and Wine prefix; the driver stamps every command on the host's clock, the recorder every
# block of sound). Every round plays a 3-second file once, presses Volume Down once after
# 0.7 s and Stop after 1.4 s, and checks that the recording holds the file exactly, 10 dB
# quieter after the press, and silence after the stop.
#
# usage: bench/latency.sh [ROUNDS]    (default 20)
# Output: a table on stdout and in build/bench-results/latency.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-20}
source bench/lib/common.sh
bench_prepare wine fixtures
cmake --build --preset native --target talvero_e2e_check talvero_e2e_stamp -j2 >/dev/null
scripts/build-windows.sh x86_64 >/dev/null
results="$root/build/bench-results"
mkdir -p "$results"
timings="$results/latency-rounds.txt"
: >"$timings"

export E2E_SOURCE_DIR="$root" E2E_NATIVE_BUILD="$root/build/native"
export E2E_WINDOWS_BUILD="$root/build/mingw-x86_64"
# shellcheck source=../tests/e2e/harness.sh
source tests/e2e/harness.sh

measure_rounds() {
    local run music
    e2e_start_with_one_file
    drive select long.mp3 >/dev/null || fail "could not select long.mp3"
    local round play volume stop
    for round in $(seq "$rounds"); do
        e2e_record_start "$scratch/round"
        play=$(drive command "$CMD_PLAY")
        sleep 0.7
        volume=$(drive click "$IDC_VOLUMEDOWN")
        sleep 0.7
        stop=$(drive command "$CMD_STOP")
        e2e_wait_status 5 "$IDLE_STATUS"
        sleep 0.3
        e2e_record_stop
        # A round that Wine's sound path disturbed is reported and left out.
        if "$CHECK" timings "$scratch/round" "$E2E_SINK_RATE" "$music/long.mp3" \
            "$(action_time "$play")" "$(action_time "$volume")" "$(action_time "$stop")" \
            10 0.5 >>"$timings"; then
            e2e_log "round $round: $(tail -n1 "$timings")"
        else
            e2e_log "round $round: left out (the recording did not hold the file as it should)"
        fi
        drive click "$IDC_VOLUMEUP" >/dev/null
        sleep 0.3
    done
    e2e_quit_program
}
(measure_rounds)

# Median, 90th percentile and largest of each column.
summarise() {
    local column=$1
    awk -v c="$column" '$1 == "play" { print $c }' "$timings" | sort -g | awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "| - | - | - |"; exit }
            p90 = int((NR * 9 + 9) / 10); if (p90 > NR) p90 = NR
            median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "| %.1f | %.1f | %.1f |\n", median, v[p90], v[NR]
        }'
}
measured=$(grep -c '^play ' "$timings" || true)
{
    echo "Latency under Wine, $measured of $rounds rounds measured ($(date +%F))"
    echo
    echo "| from | to | goal | median ms | 90th percentile ms | largest ms |"
    echo "|---|---|---|---:|---:|---:|"
    echo "| Play | the file's first frame at the sink | 150 ms $(summarise 2)"
    echo "| Volume Down | the new level at the sink | - $(summarise 4)"
    echo "| Stop | the last sound at the sink | 40 ms $(summarise 6)"
} | tee "$results/latency.md"
