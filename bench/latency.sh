#!/usr/bin/env bash
# Latency of the player, read from the recorded sound: how long after Play the file's first
# frame reaches the sink, after a Volume Down press the level changes, and after Stop the last
# sound ends. Uses the end-to-end harness (its own display, sound server and, for Wine, prefix;
# the driver stamps every command on the host's clock, the recorder every block of sound). Every
# round plays a 3-second file once, presses Volume Down once after 0.7 s and Stop after 1.4 s,
# and checks that the recording holds the file exactly, 10 dB quieter after the press, and
# silence after the stop. Then, as many rounds again, the sound path's own share: a small
# program starts a buffer holding a tone through the same sound seam and stops it a second
# later, stamping both calls (bench/win32 under Wine; bench/pulse natively, the Linux program's
# default output).
#
# usage: bench/latency.sh [--linux] [ROUNDS]    (default 20)
#   without --linux: the Windows program under Wine (needs scripts/build-windows.sh x86_64)
#   --linux: the Linux program, talvero, with its libpulse sound on the sink
# Output: a table on stdout and in build/bench-results/latency.md (latency-linux.md).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source bench/lib/common.sh
read -r linux rounds < <(bench_switch_and_count --linux 20 "$@")
bench_prepare wine fixtures
cmake --build --preset native --target talvero_e2e_check talvero_e2e_stamp -j2 >/dev/null
results="$root/build/bench-results"
mkdir -p "$results"
export E2E_SOURCE_DIR="$root" E2E_NATIVE_BUILD="$root/build/native"
if [ "$linux" -eq 1 ]; then
    cmake --preset native -DTALVERO_BUILD_BENCH=ON >/dev/null
    cmake --build --preset native -j2 \
        --target talvero talvero_e2e_qt_driver talvero_pulse_sound_probe >/dev/null
    timings="$results/latency-linux-rounds.txt"
    floor="$results/latency-linux-pulse-rounds.txt"
    programName="talvero (Linux, libpulse)"
    floorName="the libpulse output alone"
    # shellcheck source=../tests/e2e/linux/harness.sh
    source tests/e2e/linux/harness.sh
    floor_probe() { "$root/build/native/bench/talvero_pulse_sound_probe" edges; }
else
    TALVERO_BUILD_BENCH=ON scripts/build-windows.sh x86_64 >/dev/null
    timings="$results/latency-rounds.txt"
    floor="$results/latency-wine-rounds.txt"
    programName="the Windows program under Wine"
    floorName="Wine alone"
    export E2E_WINDOWS_BUILD="$root/build/mingw-x86_64"
    # shellcheck source=../tests/e2e/harness.sh
    source tests/e2e/harness.sh
    floor_probe() { "$WINE" "$root/build/mingw-x86_64/bench/talvero_wine_cost_probe.exe" edges; }
fi
: >"$timings"
: >"$floor"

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
        e2e_record_start "$scratch/floor"
        status=0
        answer=$(floor_probe 2>>"$results/latency-probe.log") || status=$?
        sleep 0.3
        e2e_record_stop
        if [ "$status" -ne 0 ]; then
            e2e_log "$floorName, round $round: left out (the probe ended with status $status)"
            continue
        fi
        answer=$(tr -d '\r' <<<"$answer")
        "$CHECK" edges "$scratch/floor" "$E2E_SINK_RATE" "$(sed -n 's/^play at //p' <<<"$answer")" \
            "$(sed -n 's/^stop at //p' <<<"$answer")" >>"$floor" || fail "no tone in round $round"
        e2e_log "$floorName, round $round: $(tail -n1 "$floor")"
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
if [ "$linux" -eq 1 ]; then volumeGoal="100 ms" stopGoal="20 ms"; else volumeGoal="-" stopGoal="40 ms"; fi
{
    echo "Latency of $programName ($(date +%F)): the program in $measured of $rounds rounds, $floorName in $measuredAlone"
    echo
    echo "| from | to | goal | median ms | 90th percentile ms | largest ms |"
    echo "|---|---|---|---:|---:|---:|"
    echo "| Play | the file's first frame at the sink | 150 ms $(summarise 2 "$timings")"
    echo "| Volume Down | the new level at the sink | $volumeGoal $(summarise 4 "$timings")"
    echo "| Stop | the last sound at the sink | $stopGoal $(summarise 6 "$timings")"
    echo "| $floorName: Play on a buffer | its first sound at the sink | - $(summarise 2 "$floor")"
    echo "| $floorName: Stop on a buffer | its last sound at the sink | - $(summarise 4 "$floor")"
} | tee "$results/latency$([ "$linux" -eq 1 ] && echo -linux).md"
