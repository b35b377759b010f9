#!/usr/bin/env bash
# Playback cost: the processor time the Windows program takes per second of playback under
# Wine, playing into a PulseAudio null sink (whose play cursor moves in real time), against
# mpg123 and madplay playing the same file into the same sink. Also measured: the program open
# and idle, and the parts of Wine's own cost while a program plays (bench/win32: a looping
# DirectSound buffer alone, Sleep(1) polling alone, and both, which is the player's wait for the
# cursor without any decoding).
#
# usage: bench/wine-playback-cost.sh [--perf] [SECONDS]    (default: 30 s measured per player)
#   --perf also samples the Windows program's processes with perf while they are measured.
# Needs build/mingw-x86_64 with the probes (TALVERO_BUILD_BENCH=ON scripts/build-windows.sh x86_64) and the inputs of bench/make-inputs.sh. Runs its own display (Xvfb), sound server and fresh Wine
# prefix, and stops exactly what it started. Output: a table on stdout and in
# build/bench-results/wine-playback-cost.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

source bench/lib/common.sh
read -r perf seconds < <(bench_switch_and_count --perf 30 "$@")
playing="TALVERO, playing"  # the row that --perf samples
settleSeconds=5  # after the start, before measuring: Wine's start and the first timer tick

bench_prepare wine

source scripts/lib/wine-session.sh
program="$root/build/mingw-x86_64/$WINDOWS_PROGRAM_IN_BUILD"
probe="$root/build/mingw-x86_64/bench/talvero_wine_cost_probe.exe"
input="$inputs/cbr128_44k_stereo.mp3"
results="$root/build/bench-results"
mkdir -p "$results"
for file in "$program" "$probe"; do
    if [ ! -f "$file" ]; then
        echo "missing $file: run TALVERO_BUILD_BENCH=ON scripts/build-windows.sh x86_64 first" >&2
        exit 1
    fi
done
bench_require_inputs "$input"

scratch=$(mktemp -d)

player_pids=()
cleanup() {
    for pid in "${player_pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    done
    wine_session_stop
    rm -rf "$scratch"
}
trap cleanup EXIT

wine_session_start_display "$scratch"
wine_session_start_sound "$scratch" 44100
echo "Creating a fresh Wine prefix" >&2
wine_session_start_prefix "$scratch"

clockTicks=$(getconf CLK_TCK)

# User + system clock ticks of one process (0 once it has gone). The fields are counted after
# the name in parentheses: Wine names a process after its program, spaces and all.
process_ticks() {
    { sed 's/.*) //' "/proc/$1/stat" || echo "x 0 0 0 0 0 0 0 0 0 0 0 0"; } 2>/dev/null |
        awk '{ print $12 + $13 }'
}

# The processes of this Wine prefix other than the given one: wineserver and Wine's services
# (the display and the sound server inherited the prefix's variable too; they are not Wine's).
other_wine_pids() {
    local dir pid
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        case "$pid" in "$1" | "$session_pulse_pid" | "$session_xvfb_pid" | "$$" | "$BASHPID") continue ;; esac
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
        fi
    done
}

sum_ticks() {
    local total=0 pid
    for pid in "$@"; do total=$((total + $(process_ticks "$pid"))); done
    echo "$total"
}

percent() { awk -v t="$1" -v hz="$clockTicks" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

rows=()
# measure NAME KIND PLAYER_PIDS... : measures the players, Wine's other processes (KIND wine)
# and the sound server.
measure() {
    local name=$1 kind=$2
    shift 2
    local players=("$@")
    sleep "$settleSeconds"
    local others=()
    if [ "$kind" = wine ]; then mapfile -t others < <(other_wine_pids "${players[0]}"); fi
    local p0 w0 s0 t0 p1 w1 s1 t1
    p0=$(sum_ticks "${players[@]}")
    w0=$(sum_ticks "${others[@]}")
    s0=$(process_ticks "$session_pulse_pid")
    t0=$(date +%s.%N)
    local perf_pid=""
    if [ "$perf" -eq 1 ] && [ "$name" = "$playing" ]; then
        local ids
        ids=$(printf '%s,' "${players[@]}" "${others[@]}")
        perf record -q -o "$results/wine-perf.data" -p "${ids%,}" -- sleep "$seconds" \
            >/dev/null 2>&1 &
        perf_pid=$!
    fi
    sleep "$seconds"
    p1=$(sum_ticks "${players[@]}")
    w1=$(sum_ticks "${others[@]}")
    s1=$(process_ticks "$session_pulse_pid")
    t1=$(date +%s.%N)
    if [ -n "$perf_pid" ]; then
        wait "$perf_pid" || true
        perf report -i "$results/wine-perf.data" --stdio --no-children --sort comm,dso,symbol \
            >"$results/wine-perf.txt" 2>/dev/null || true
        perf report -i "$results/wine-perf.data" --stdio --no-children --sort pid \
            >"$results/wine-perf-threads.txt" 2>/dev/null || true
    fi
    local wall
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    for pid in "${players[@]}"; do
        kill -0 "$pid" 2>/dev/null || { echo "$name stopped before the end of the measurement" >&2; exit 1; }
    done
    rows+=("| $name | $(percent $((p1 - p0)) "$wall") | $(percent $((w1 - w0)) "$wall") | $(percent $((s1 - s0)) "$wall") |")
}

stop_players() {
    for pid in "${player_pids[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
        wait "$pid" 2>/dev/null || true
    done
    player_pids=()
    sleep 1
}

# measure_wine NAME FOLDER PROGRAM ARGS... : a Windows program started in FOLDER, measured.
measure_wine() {
    local name=$1 folder=$2
    shift 2
    echo "Measuring: $name" >&2
    (cd "$folder" && exec "$WINE" "$@") >>"$scratch/program.log" 2>&1 &
    player_pids=($!)
    measure "$name" wine "${player_pids[@]}"
    stop_players
}

# The Windows program, open in an empty folder with nothing to play.
idle="$scratch/idle"
mkdir -p "$idle"
measure_wine "TALVERO, open and idle" "$idle" "$program"

# The Windows program, playing its stored one-track playlist with Auto Play.
folder="$scratch/play"
mkdir -p "$folder"
cp "$input" "$folder/track.mp3"
printf '%s;' "Z:${folder//\//\\}\\track.mp3" >"$folder/Default.list"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$folder/Config.dat"  # volume, random, loop, auto play
measure_wine "$playing" "$folder" "$program"

for mode in sound poll sound+poll; do
    measure_wine "Wine probe: $mode" "$idle" "$probe" "$mode"
done
"$WINESERVER" -k 2>/dev/null || true

echo "Measuring mpg123" >&2
mpg123 -q -o pulse "$input" &
player_pids=($!)
measure "mpg123 -o pulse" native "${player_pids[@]}"
stop_players

echo "Measuring madplay" >&2
# madplay writes raw PCM into a pipe as fast as pacat takes it; pacat plays it at the sink's pace.
mkfifo "$scratch/pcm"
pacat --rate=44100 --channels=2 --format=s16le <"$scratch/pcm" &
pacat_pid=$!
madplay -q -o "raw:$scratch/pcm" "$input" &
player_pids=($! "$pacat_pid")
measure "madplay + pacat" native "${player_pids[@]}"
stop_players

{
    echo "| player | player CPU % | other Wine processes CPU % | sound server CPU % |"
    echo "|---|---:|---:|---:|"
    printf '%s\n' "${rows[@]}"
} | tee "$results/wine-playback-cost.md"
echo "($seconds s measured per player after $settleSeconds s; CPU % of one processor)"
