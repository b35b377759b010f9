#!/usr/bin/env bash
# Playback cost of the Linux program: the processor time talvero takes per second while it plays
# a file into a PulseAudio null sink (whose play cursor moves in real time), on libpulse (its
# default) and forced onto SDL, against mpg123 playing the same file into the same sink; and
# talvero open and idle. The sound server's own time is given beside each, since a player that
# wakes the server more often costs there too, and the player's context switches a second (all
# its threads), which count how often it wakes.
# The players take turns, ROUNDS times, so that the machine's other load falls on all of them.
#
# usage: bench/playback-cost.sh [ROUNDS] [SECONDS]   (default 3 rounds of 30 s per player)
# Needs the inputs of bench/make-inputs.sh. Runs its own display (Xvfb) and sound server, and
# stops exactly what it started. Output: a table on stdout and in
# build/bench-results/playback-cost.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-3}
seconds=${2:-30}
settleSeconds=5 # after the start, before measuring: start-up and the first timer tick

source bench/lib/common.sh
bench_prepare wine
bench_require_inputs "$inputs/cbr128_44k_stereo.mp3"
source bench/lib/sound-session.sh
cmake --build --preset native --target talvero -j2 >/dev/null
results="$root/build/bench-results"
mkdir -p "$results"
input="$inputs/cbr128_44k_stereo.mp3"

sound_session_start 44100
wine_session_start_display "$scratch" || fail "no display"
clockTicks=$(getconf CLK_TCK)

# measure NAME COMMAND...: starts the player, lets it settle, and adds its CPU % and the sound
# server's over the measured seconds to the file named NAME.
measure() {
    local name=$1
    shift
    "$@" >>"$scratch/players.log" 2>&1 &
    program_pid=$!
    sleep "$settleSeconds"
    local p0 s0 t0 c0 p1 s1 t1 c1
    p0=$(process_ticks "$program_pid")
    s0=$(process_ticks "$session_pulse_pid")
    c0=$(process_switches "$program_pid")
    t0=$(date +%s.%N)
    sleep "$seconds"
    p1=$(process_ticks "$program_pid")
    s1=$(process_ticks "$session_pulse_pid")
    c1=$(process_switches "$program_pid")
    t1=$(date +%s.%N)
    kill -0 "$program_pid" 2>/dev/null || fail "$name ended before the end of the measurement"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v hz="$clockTicks" -v a="$t0" \
        -v b="$t1" 'BEGIN { printf "%.2f %.2f %.0f\n", 100 * p / hz / (b - a),
            100 * s / hz / (b - a), c / (b - a) }' \
        >>"$scratch/$name.cost"
    sleep 1
}

# talvero's configuration folders: one with nothing stored, one with a one-track playlist and
# Auto Play checked (volume 0, Random and Loop clear), so that it plays at start.
mkdir -p "$scratch/idle/talvero" "$scratch/play/talvero"
printf '%s;' "$input" >"$scratch/play/talvero/Default.list"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$scratch/play/talvero/Config.dat"
talvero="$root/build/native/bin/talvero"

for round in $(seq "$rounds"); do
    echo "Round $round of $rounds" >&2
    measure talvero-idle env XDG_CONFIG_HOME="$scratch/idle" "$talvero"
    measure talvero-playing env XDG_CONFIG_HOME="$scratch/play" "$talvero"
    measure talvero-sdl env TALVERO_SOUND_OUTPUT=sdl XDG_CONFIG_HOME="$scratch/play" "$talvero"
    measure mpg123 mpg123 -q -o pulse "$input"
done

# Mean of the players' and the server's column over the rounds, and the rounds themselves.
row() {
    awk -v name="$1" '{ p += $1; s += $2; c += $3; all = all sprintf(" %.2f", $1) }
        END { printf "| %s | %.2f | %s | %.2f | %.2f | %.0f |\n", name, p / NR, all, s / NR,
            (p + s) / NR, c / NR }' "$scratch/$2.cost"
}
{
    echo "Playback cost on a PulseAudio null sink ($(date +%F)): $rounds rounds of $seconds s per player, after $settleSeconds s; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    echo "| player | CPU % of one processor, mean | each round | sound server CPU %, mean | together | player's context switches a second |"
    echo "|---|---:|---|---:|---:|---:|"
    row "talvero, open and idle" talvero-idle
    row "talvero on libpulse, playing (cbr128_44k_stereo.mp3)" talvero-playing
    row "talvero on SDL 2, playing (the same file)" talvero-sdl
    row "mpg123 -o pulse (the same file)" mpg123
} | tee "$results/playback-cost.md"
