#!/usr/bin/env bash
# A big playlist in the real program: start to a usable window, the first Play and the first
# Remove File after the list box was filled, and the exit with its save. Each round starts the
# program on a stored playlist of ENTRIES names in no particular order (the list box sorts
# them), waits until the list box holds them all, selects an item in the middle, gives Play
# (odd rounds) or Remove File (even rounds) and quits. The same with an empty playlist gives
# the floor: what starting and ending cost without the list.
#
# Uses the end-to-end harness (its own display, sound server and, for Wine, prefix) and its
# drivers: "trigger" gives a command and says how long the program took to handle it, measured
# in the driver ("took", in microseconds); start and exit are wall times taken here, from the
# program's launch to the list box holding every entry, and from Quit to the process's end.
# The entries name files that do not exist: Play starts nothing that can be heard.
#
# The program's peak resident memory (VmHWM of its process, read just before Quit) is given too;
# under Wine that process is the program with Wine's own libraries.
#
# usage: bench/big-list.sh [--wine] [ENTRIES] [ROUNDS]
#   without --wine: the Linux program, talvero (defaults 100000 entries, 4 rounds)
#   --wine: the Windows program under Wine (needs scripts/build-windows.sh x86_64; defaults
#   10000 entries, 4 rounds)
# Output: a table on stdout and in build/bench-results/big-list-linux.md (big-list-wine.md).
set -euo pipefail
wine=0
case "${1:-}" in --wine) wine=1 && shift ;; esac
if [ "$wine" -eq 0 ]; then
    entries=${1:-100000}
    # The goals, in ms: start to a usable window, Play and Remove File, Quit with the save.
    start_goal=500 command_goal=50 exit_goal=500
else
    entries=${1:-10000}
    start_goal=2000 command_goal=100 exit_goal=""
fi
rounds=${2:-4}
cd "$(dirname "$0")/.."
root=$(pwd)
source bench/lib/common.sh
bench_prepare wine
cmake --build --preset native --target talvero_e2e_check talvero_e2e_stamp -j2 >/dev/null
results="$root/build/bench-results"
mkdir -p "$results"
export E2E_SOURCE_DIR="$root" E2E_NATIVE_BUILD="$root/build/native"
if [ "$wine" -eq 0 ]; then
    cmake --build --preset native -j2 --target talvero talvero_e2e_qt_driver >/dev/null
    report="$results/big-list-linux.md"
    programName="talvero (Linux)"
    music="/bench-music/"
    # shellcheck source=../tests/e2e/linux/harness.sh
    source tests/e2e/linux/harness.sh
else
    scripts/build-windows.sh x86_64 >/dev/null
    report="$results/big-list-wine.md"
    programName="the Windows program under Wine"
    music='Z:\bench-music\'
    export E2E_WINDOWS_BUILD="$root/build/mingw-x86_64"
    # shellcheck source=../tests/e2e/harness.sh
    source tests/e2e/harness.sh
fi
readonly START_LIMIT_IN_S=120
# The list is one line, each path ended by ';' (no line ends), as the program writes it.

now_in_ms() { echo $(($(date +%s%N) / 1000000)); }

# ENTRIES names in a fixed pseudo-random order, each "<8 hex digits> Track <n>.mp3", so that
# every name lands somewhere else in the sorted list box. The middle one is printed.
write_playlist() {
    local file=$1 count=$2
    mkdir -p "$(dirname "$file")"
    awk -v n="$count" -v folder="$music" 'BEGIN {
        srand(7)
        for (i = 0; i < n; i++) {
            printf "%s%08x Track %06d.mp3;", folder, int(rand() * 4294967295), i
        }
    }' >"$file"
}

middle_name() {
    awk -v n="$1" 'BEGIN {
        srand(7)
        for (i = 0; i < n; i++) {
            name = sprintf("%08x Track %06d.mp3", int(rand() * 4294967295), i)
            if (i == int(n / 2)) { print name; exit }
        }
    }'
}

stored_entries() { tr -cd ';' <"$1" | wc -c; }

# The names in the list box's order: these names differ within their first eight characters
# (hex digits), where every list box's order is byte order with the case folded.
sorted_names() {
    awk -v n="$1" 'BEGIN {
        srand(7)
        for (i = 0; i < n; i++) printf "%08x Track %06d.mp3\n", int(rand() * 4294967295), i
    }' | LC_ALL=C sort -f
}

# Polls the list box every 10 ms until it holds $1 items, at most START_LIMIT_IN_S.
wait_for_full_list() {
    local deadline=$((SECONDS + START_LIMIT_IN_S))
    until [ "$(drive count)" = "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the list box never held $1 items"
        sleep 0.01
    done
}

# The peak resident memory of the program's process so far, in kB.
peak_memory_in_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status"; }

# One start, command and exit; appends "KIND start_ms command took_us exit_ms peak_kb" to $raw.
measure_round() {
    local kind=$1 count=$2 command=$3 name=$4 folder list started usable took="-" quit ended peak
    folder=$(e2e_folder "$kind-$RANDOM")
    list=$(stored_file "$folder" Default.list)
    write_playlist "$list" "$count"
    started=$(now_in_ms)
    e2e_start_program "$folder"
    wait_for_full_list "$count"
    usable=$(now_in_ms)
    # Once: the list box holds every name, in its order.
    if [ "$kind" = list ] && [ ! -e "$results/big-list-order-checked" ]; then
        drive items >"$results/big-list-shown.txt"
        sorted_names "$count" | cmp -s - "$results/big-list-shown.txt" ||
            fail "the list box does not hold the names in order (build/bench-results/big-list-shown.txt)"
        e2e_log "the list box holds the $count names in order"
        : >"$results/big-list-order-checked"
    fi
    if [ "$command" != "none" ]; then
        drive select "$name" >/dev/null || fail "could not select $name"
        took=$(drive trigger "$command" | sed -n 's/^took //p')
    fi
    peak=$(peak_memory_in_kb)
    quit=$(now_in_ms)
    drive trigger "$CMD_QUIT" >/dev/null || fail "could not send Quit"
    wait "$program_pid" || fail "the program ended with a failure"
    ended=$(now_in_ms)
    program_pid=""
    local expected=$count
    [ "$command" = "$CMD_REMOVEFILE" ] && expected=$((count - 1))
    [ "$(stored_entries "$list")" -eq "$expected" ] ||
        fail "the saved list holds $(stored_entries "$list") entries, not $expected"
    echo "$kind $((usable - started)) $command $took $((ended - quit)) $peak" >>"$raw"
    e2e_log "$(tail -n1 "$raw")"
}

run_rounds() {
    local name round command
    e2e_start 44100
    name=$(middle_name "$entries")
    measure_round floor 0 none ""
    for round in $(seq "$rounds"); do
        command=$CMD_PLAY
        [ $((round % 2)) -eq 0 ] && command=$CMD_REMOVEFILE
        measure_round list "$entries" "$command" "$name"
    done
}

raw="$results/big-list-rounds.txt"
: >"$raw"
rm -f "$results/big-list-order-checked"
(run_rounds)

# "median (smallest-largest)" of field $2 of the lines of kind $1, divided by $3, of the lines
# with the command $4 if one is given.
summarise() {
    awk -v kind="$1" -v field="$2" -v unit="$3" -v command="${4:-}" \
        '$1 == kind && (command == "" || $3 == command) { print $field / unit }' "$raw" | sort -g |
        awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "-"; exit }
            median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f (%.1f-%.1f)", median, v[1], v[NR]
        }'
}
{
    echo "Big list in $programName ($(date +%F), $entries entries, $rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg))"
    echo
    echo "| what | goal | with $entries entries: median (range) | empty list |"
    echo "|---|---|---|---|"
    echo "| start to usable window, ms | under $start_goal | $(summarise list 2 1) | $(summarise floor 2 1) |"
    echo "| first Play after the fill, ms | under $command_goal | $(summarise list 4 1000 "$CMD_PLAY") | |"
    echo "| first Remove File after the fill, ms | under $command_goal | $(summarise list 4 1000 "$CMD_REMOVEFILE") | |"
    echo "| Quit to the end of the process (with the save), ms | ${exit_goal:+under $exit_goal} | $(summarise list 5 1) | $(summarise floor 5 1) |"
    echo "| peak resident memory of the program, MB | | $(summarise list 6 1024) | $(summarise floor 6 1024) |"
} | tee "$report"
