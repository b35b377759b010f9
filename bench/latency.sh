#!/usr/bin/env bash
# Latency of the Windows program under Wine, read from the recorded sound: how long after Play
# the file's first frame reaches the sink, after a Volume Down press the level changes, and
# after Stop the last sound ends. Uses the end-to-end harness (its own display, sound server
# and Wine prefix; the driver stamps every command on the host's clock, the recorder every
# block of sound). Every round plays a 3-second file once, presses Volume Down once after
# 0.7 s and Stop after 1.4 s, and checks that the recording holds the file exactly, 10 dB
# quieter after the press, and silence after the stop. Then, as many rounds again, Wine's own
# share: a small Windows program (bench/win32) starts a DirectSound buffer holding a tone and
# stops it a second later, stamping both calls.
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
floor="$results/latency-wine-rounds.txt"
probe="$root/build/mingw-x86_64/bench/talvero_wine_cost_probe.exe"
: >"$timings"
: >"$floor"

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

    local answer status
    for round in $(seq "$rounds"); do
        e2e_record_start "$scratch/wine"
        status=0
        answer=$("$WINE" "$probe" edges 2>>"$results/latency-probe.log") || status=$?
        sleep 0.3
        e2e_record_stop
        if [ "$status" -ne 0 ]; then
            e2e_log "Wine alone, round $round: left out (the probe ended with status $status)"
            continue
        fi
        answer=$(tr -d '\r' <<<"$answer")
        "$CHECK" edges "$scratch/wine" "$E2E_SINK_RATE" "$(sed -n 's/^play at //p' <<<"$answer")" \
            "$(sed -n 's/^stop at //p' <<<"$answer")" >>"$floor" || fail "no tone in round $round"
        e2e_log "Wine alone, round $round: $(tail -n1 "$floor")"
    done
}
(measure_rounds)

# Median, 90th percentile and largest of column $1 of file $2.
summarise() {
    local column=$1 file=$2
    awk -v c="$column" '$1 == "play" { print $c }' "$file" | sort -g | awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "| - | - | - |"; exit }
            p90 = int((NR * 9 + 9) / 10); if (p90 > NR) p90 = NR
            median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "| %.1f | %.1f | %.1f |\n", median, v[p90], v[NR]
        }'
}
measured=$(grep -c '^play ' "$timings" || true)
measuredAlone=$(grep -c '^play ' "$floor" || true)
{
    echo "Latency under Wine ($(date +%F)): the program in $measured of $rounds rounds, Wine alone in $measuredAlone"
    echo
    echo "| from | to | goal | median ms | 90th percentile ms | largest ms |"
    echo "|---|---|---|---:|---:|---:|"
    echo "| Play | the file's first frame at the sink | 150 ms $(summarise 2 "$timings")"
    echo "| Volume Down | the new level at the sink | - $(summarise 4 "$timings")"
    echo "| Stop | the last sound at the sink | 40 ms $(summarise 6 "$timings")"
    echo "| Wine alone: Play on a buffer | its first sound at the sink | - $(summarise 2 "$floor")"
    echo "| Wine alone: Stop on a buffer | its last sound at the sink | - $(summarise 4 "$floor")"
} | tee "$results/latency.md"
