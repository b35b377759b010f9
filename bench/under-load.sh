#!/usr/bin/env bash
# Playback under load: while two processor hogs run at normal priority, talvero plays a
# playlist (Auto Play) for MINUTES into a PulseAudio null sink, and the recording must hold
# every file sample for sample, with no dropout, repeat or click (tests/e2e/tools/check.cpp,
# against the reference decoder). Then mpg123 plays the same files for as long in the same
# conditions, as the anchor, its recording checked against its own decoding (mpg123 -s).
#
# usage: bench/under-load.sh [MINUTES] [PLAYERS]   (default 10, "talvero mpg123")
# PLAYERS names which of the two to run, in that order: "talvero" alone measures a change of the
# program against an anchor run earlier in the same conditions.
# Needs the inputs of bench/make-inputs.sh. Runs its own display and sound server and stops
# exactly what it started. Output: a table on stdout and in build/bench-results/under-load.md,
# the checker's lines in build/bench-results/under-load-*.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
minutes=${1:-10}
players=${2:-talvero mpg123}
source bench/lib/common.sh
bench_prepare wine
bench_require_inputs "$inputs/cbr128_44k_stereo.mp3" "$inputs/vbr2_44k_stereo.mp3"
source bench/lib/sound-session.sh
cmake --build --preset native --target talvero -j2 >/dev/null
results="$root/build/bench-results"
mkdir -p "$results"

sound_session_start 44100
wine_session_start_display "$scratch" || fail "no display"

# Four 3-minute entries, longer than the measurement: the two 44.1 kHz inputs (the sink's rate,
# so the server passes the samples through unchanged) and a copy of each under another name.
music="$scratch/music"
mkdir -p "$music" "$scratch/config/talvero"
cp "$inputs/cbr128_44k_stereo.mp3" "$music/a.mp3"
cp "$inputs/vbr2_44k_stereo.mp3" "$music/b.mp3"
cp "$music/a.mp3" "$music/c.mp3"
cp "$music/b.mp3" "$music/d.mp3"
files=("$music/a.mp3" "$music/b.mp3" "$music/c.mp3" "$music/d.mp3")
printf '%s;' "${files[@]}" >"$scratch/config/talvero/Default.list"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$scratch/config/talvero/Config.dat" # Auto Play

source bench/lib/hogs.sh
trap 'stop_hogs; e2e_cleanup' EXIT

# play_loaded NAME COMMAND...: the player under load for the whole time, recorded.
play_loaded() {
    local name=$1
    shift
    echo "Playing under load: $name ($minutes min)" >&2
    start_hogs
    e2e_record_start "$scratch/$name"
    "$@" >>"$scratch/players.log" 2>&1 &
    program_pid=$!
    sleep $((minutes * 60))
    kill -0 "$program_pid" 2>/dev/null || fail "$name ended before the end of the measurement"
    # The machine's own load beside the hogs: the load average over the last minutes of the run.
    loads[$name]=$(cut -d' ' -f1-3 /proc/loadavg)
    # The recording ends while the player still plays, so that its last play is cut off by the
    # end of the recording (which the check allows), not by the player's end.
    e2e_record_stop
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    stop_hogs
}
declare -A loads

# check NAME EXPECTED...: the checker's verdict on the recording, one line per play.
rows=()
check() {
    local name=$1 verdict plays exact
    shift
    if "$CHECK" plays "$scratch/$name" 44100 "$@" >"$results/under-load-$name.txt" 2>&1; then
        verdict="held"
    else
        verdict="FAILED: $(grep '^talvero_e2e_check' "$results/under-load-$name.txt" | tail -n1)"
    fi
    plays=$(grep -c -v '^talvero_e2e_check' "$results/under-load-$name.txt" || true)
    exact=$(grep -c ' exact$' "$results/under-load-$name.txt" || true)
    rows+=("| $name | ${loads[$name]} | $verdict | $plays | $exact |")
}

if [[ " $players " == *" talvero "* ]]; then
    play_loaded talvero env XDG_CONFIG_HOME="$scratch/config" "$root/build/native/bin/talvero"
    check talvero "${files[@]}"
fi

if [[ " $players " == *" mpg123 "* ]]; then
    expected=()
    for file in "${files[@]}"; do
        mpg123 -q -s "$file" >"${file%.mp3}.s16"
        expected+=("${file%.mp3}.s16")
    done
    play_loaded mpg123 mpg123 -q -o pulse "${files[@]}"
    check mpg123 "${expected[@]}"
fi

{
    echo "Playback with two processor hogs at normal priority ($(date +%F)), $minutes minutes per player"
    echo
    echo "| player | load average at the end (1, 5, 15 min) | recording | plays heard (the last one cut off) | plays without any dropout |"
    echo "|---|---|---|---:|---:|"
    printf '%s\n' "${rows[@]}"
} | tee "$results/under-load.md"
