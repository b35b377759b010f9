#!/usr/bin/env bash
# The libpulse output's server buffer, chosen by measuring each candidate length on a PulseAudio
# null sink: a writer that does what the engine's does plays a counting signal through the output
# alone (bench/pulse), which records the sink's monitor itself and counts the gaps of silence
# inside the sound (the server or the writer ran late), skips and repeats (never allowed), how
# long after Stop the last sound came, and how often the writer woke. Each length is played on a
# machine as it is and beside two processor hogs, the lengths in turn, ROUNDS times.
#
# usage: bench/pulse-buffer-choice.sh [ROUNDS] [SECONDS]   (default 3 rounds of 10 s)
#   LENGTHS="250 500 1000" picks the candidates, in milliseconds.
# Output: a table on stdout and in build/bench-results/pulse-buffer-choice.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-3}
seconds=${2:-10}
lengths=${LENGTHS:-"250 500 1000"}
source bench/lib/common.sh
bench_prepare wine
source bench/lib/sound-session.sh
cmake --build --preset native --target talvero_pulse_sound_probe -j2 >/dev/null
probe="$root/build/native/bench/talvero_pulse_sound_probe"
results="$root/build/bench-results"
mkdir -p "$results"
sound_session_start 44100

source bench/lib/hogs.sh
trap 'stop_hogs; e2e_cleanup' EXIT

: >"$scratch/runs"
for condition in alone hogs; do
    [ "$condition" = hogs ] && start_hogs
    for round in $(seq "$rounds"); do
        for n in $lengths; do
            line=$("$probe" run "$seconds" "$n" || true)
            echo "$condition round $round: $line" >&2
            echo "$condition $(cut -d' ' -f1-3 /proc/loadavg | tr ' ' /) $line" >>"$scratch/runs"
        done
    done
    stop_hogs
done

# One row per condition and length: sums of gaps and skips, the largest Stop time, mean wake-ups.
{
    echo "libpulse output, server buffer per length ($(date +%F)): $rounds rounds of $seconds s each"
    echo
    echo "| beside the probe | load average (1/5/15 min) at the last round | buffer | total gaps (frames) | skips or repeats | Stop to last sound, largest ms | writer wake-ups a second |"
    echo "|---|---|---:|---:|---:|---:|---:|"
    awk '{
        key = $1 " " $4; n[key]++; load[key] = $2
        gaps[key] += $9; frames[key] += substr($13, 2); skips[key] += $15
        stop = $21; if (stop > worst[key]) worst[key] = stop
        wake[key] += $25
        if (!(key in order)) { order[key] = ++count; keys[count] = key }
    } END {
        for (i = 1; i <= count; i++) {
            k = keys[i]; split(k, part, " ")
            printf "| %s | %s | %s ms | %d (%d) | %d | %.1f | %.0f |\n", part[1], load[k],
                part[2], gaps[k], frames[k], skips[k], worst[k], wake[k] / n[k]
        }
    }' "$scratch/runs"
} | tee "$results/pulse-buffer-choice.md"
