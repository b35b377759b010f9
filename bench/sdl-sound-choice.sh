#!/usr/bin/env bash
# The SDL sound device's callback size, chosen by measuring each candidate on a PulseAudio null
# sink (SDL asks the server for one callback's worth of buffering, so the size sets both): the
# time from Play to the first sound at the sink and from Stop to the last sound, read from the
# recording (bench/sdl: a ring holding a tone, played for a second); how often the play cursor
# moves and its longest standstill; the processor time per second of playback of a file through
# the engine, the probe's and the sound server's.
#
# usage: bench/sdl-sound-choice.sh [ROUNDS] [SECONDS]   (default 10 rounds, a 20 s file)
#   SIZES="128 256 512 1024 2048" picks the candidates (frames at 44.1 kHz; 0 is the built-in
#   choice).
# Output: a table on stdout and in build/bench-results/sdl-sound-choice.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-10}
seconds=${2:-20}
sizes=${SIZES:-"128 256 512 1024 2048"}
source bench/lib/common.sh
bench_prepare wine fixtures
source bench/lib/sound-session.sh
cmake --preset native -DTALVERO_BUILD_BENCH=ON >/dev/null
cmake --build --preset native --target talvero_sdl_sound_probe -j2 >/dev/null
probe="$root/build/native/bench/talvero_sdl_sound_probe"
results="$root/build/bench-results"
mkdir -p "$results"

sound_session_start 44100
input="$scratch/music.mp3"
sox -V1 -n -r 44100 -c 2 -t wav - synth "$seconds" sawtooth 110/440 sine mix 660/1760 gain -6 |
    lame --quiet -b 128 - "$input"
clockTicks=$(getconf CLK_TCK)

# Median and largest of the numbers on standard input.
median_and_largest() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "- | -"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f | %.1f", m, v[NR] }'
}

rows=()
for size in $sizes; do
    echo "Measuring callback size $size" >&2
    : >"$scratch/edges"
    for round in $(seq "$rounds"); do
        e2e_record_start "$scratch/round"
        answer=$("$probe" edges "$size")
        sleep 0.2
        e2e_record_stop
        open=$(sed -n 's/^open at //p' <<<"$answer")
        play=$(sed -n 's/^play at //p' <<<"$answer")
        stop=$(sed -n 's/^stop at //p' <<<"$answer")
        read -r _ playMs _ stopMs < <("$CHECK" edges "$scratch/round" 44100 "$play" "$stop")
        read -r _ openMs _ _ < <("$CHECK" edges "$scratch/round" 44100 "$open" "$stop")
        echo "$openMs $playMs $stopMs" >>"$scratch/edges"
    done
    cursor=$("$probe" cursor "$size")
    moves=$(awk '{ print $5 }' <<<"$cursor")
    still=$(awk '{ print $9 }' <<<"$cursor")

    server0=$(process_ticks "$session_pulse_pid")
    /usr/bin/time -f "%e %U %S" -o "$scratch/time" "$probe" play "$size" "$input"
    server1=$(process_ticks "$session_pulse_pid")
    read -r wall user system <"$scratch/time"
    cost=$(awk -v u="$user" -v s="$system" -v w="$wall" 'BEGIN { printf "%.2f", 100 * (u + s) / w }')
    serverCost=$(awk -v t=$((server1 - server0)) -v hz="$clockTicks" -v w="$wall" \
        'BEGIN { printf "%.2f", 100 * t / hz / w }')
    rows+=("| $size | $(awk '{ print $2 }' "$scratch/edges" | median_and_largest) | $(awk '{ print $1 }' "$scratch/edges" | median_and_largest) | $(awk '{ print $3 }' "$scratch/edges" | median_and_largest) | $moves | $still | $cost | $serverCost |")
done

{
    echo "SDL callback size on a PulseAudio null sink ($(date +%F), $rounds rounds per size, a ${seconds} s file for the cost)"
    echo
    echo "| callback frames | Play to sound, median ms | largest | open to sound, median ms | largest | Stop to silence, median ms | largest | cursor moves per s | longest cursor standstill ms | probe CPU % while playing | sound server CPU % |"
    echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    printf '%s\n' "${rows[@]}"
} | tee "$results/sdl-sound-choice.md"
