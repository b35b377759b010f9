#!/usr/bin/env bash
# The Linux program's end as the user meets it. Closing the window, or SIGTERM, SIGINT or SIGHUP
# (the session ending, Ctrl+C, the terminal going away), saves the options of the check boxes
# and the playlist, and the process ends within seconds, even while the player thread is held in
# a file that never opens: a FIFO with no writer, or a file on a mount that stopped answering
# (imitated by a library loaded into the program, under which opening "*.stalled" never returns).
#
#   program_exit_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: program_exit_test.sh BUILD_DIR}" && pwd)
talvero="$build/bin/talvero"
driver="$build/tests/e2e/linux/libtalvero_e2e_qt_driver.so"
stalled_open="$build/tests/unit/qt/libtalvero_stalled_open.so"
# The exit waits 2 s at most for the player; far more than that means it hangs.
readonly END_LIMIT_IN_TENTHS=100
readonly DRIVER_LIMIT=30
readonly RANDOM_ID=1004  # IDC_RANDOM
readonly OPEN_FILE_ID=40003  # ID_OPENFILE

scratch=$(mktemp -d)
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then
        kill -KILL "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The driver's two pipes, open for reading and writing so that neither end waits for the other.
mkfifo "$scratch/driver.in" "$scratch/driver.out"
exec {driver_in}<>"$scratch/driver.in" {driver_out}<>"$scratch/driver.out"

# Runs one driver action (tests/e2e/linux/qt_driver.cpp); nonzero when it failed or went
# unanswered.
drive() {
    local IFS=$'\t'
    printf '%s\n' "$*" >&"$driver_in"
    local line
    while IFS= read -r -t "$DRIVER_LIMIT" -u "$driver_out" line; do
        case "$line" in
            ok) return 0 ;;
            fail) return 1 ;;
        esac
    done
    return 1
}

# A program built with AddressSanitizer wants its runtime loaded before anything preloaded.
preload="$driver:$stalled_open"
sanitizer_runtime="$(ldd "$talvero" | awk '$1 ~ /^libasan/ { print $3 }')"
[ -z "$sanitizer_runtime" ] || preload="$sanitizer_runtime:$preload"

# Config.dat: volume, Random, Loop, Auto Play, each a little-endian 32-bit integer.
stored_settings() { od -An -v -t d4 "$1" | xargs; }

# Starts the program with Auto Play on and a playlist of the one entry $2, so that its first
# timer tick plays it, in folder $1; removes both files once they have been read, so that only
# the exit can bring them back.
start_program() {
    local folder=$1 entry=$2 files="$1/config/talvero"
    mkdir -p "$files"
    printf '%s;' "$entry" >"$files/Default.list"
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00' >"$files/Config.dat"
    (cd "$folder" && XDG_CONFIG_HOME="$folder/config" QT_QPA_PLATFORM=offscreen \
        SDL_AUDIODRIVER=dummy TALVERO_E2E_DRIVER_IN="$scratch/driver.in" \
        TALVERO_E2E_DRIVER_OUT="$scratch/driver.out" LD_PRELOAD="$preload" \
        exec "$talvero") >"$folder/log" 2>&1 &
    program_pid=$!
    drive wait || return 1
    rm "$files/Default.list" "$files/Config.dat"
    # A few timer ticks: the first one gives the entry to the player thread.
    sleep 1
}

# Waits for the program to end; sets $status. Ends it by force when it does not.
wait_for_end() {
    local tenths=0
    while kill -0 "$program_pid" 2>/dev/null && [ "$tenths" -lt "$END_LIMIT_IN_TENTHS" ]; do
        sleep 0.1
        tenths=$((tenths + 1))
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        fail "$case: still running $((END_LIMIT_IN_TENTHS / 10)) s after it was told to end"
        kill -KILL "$program_pid"
    fi
    status=0
    wait "$program_pid" 2>/dev/null || status=$?
    program_pid=""
}

# entry: what the playlist holds; end: "close" (the close box) or a signal's name; then, when
# given, "chooser": the open-file dialog is open when the signal comes.
cases=(
    "fifo close"
    "stalled close"
    "fifo TERM"
    "fifo INT"
    "fifo HUP"
    "stalled TERM"
    "fifo TERM chooser"
)
for line in "${cases[@]}"; do
    read -r entry end chooser <<<"$line"
    case="$entry entry, $end${chooser:+ with the file chooser open}"
    failures_before=$failures
    folder="$scratch/${entry}-${end}${chooser:+-$chooser}"
    mkdir "$folder"
    if [ "$entry" = fifo ]; then
        path="$folder/song.mp3"
        mkfifo "$path"
    else
        path="$folder/song.mp3.stalled"
    fi
    if ! start_program "$folder" "$path"; then
        fail "$case: the window did not appear"
        sed "s/^/    $case: /" "$folder/log" >&2
        continue
    fi
    # Random was off when the program started: the saved options must be the boxes' own.
    drive click "$RANDOM_ID" || fail "$case: clicking Random"
    if [ -n "$chooser" ]; then
        drive command "$OPEN_FILE_ID" || fail "$case: opening the file chooser"
        sleep 1
    fi
    if [ "$end" = close ]; then
        drive close || fail "$case: closing the window"
        expected_status=0
    else
        kill -s "$end" "$program_pid"
        expected_status=$((128 + $(kill -l "$end")))
    fi
    wait_for_end
    [ "$status" = "$expected_status" ] || fail "$case: exit status $status, expected $expected_status"
    files="$folder/config/talvero"
    if [ -f "$files/Config.dat" ]; then
        settings=$(stored_settings "$files/Config.dat")
        [ "$settings" = "0 1 0 1" ] || fail "$case: Config.dat holds '$settings', expected '0 1 0 1'"
    else
        fail "$case: Config.dat was not saved"
    fi
    if [ -f "$files/Default.list" ]; then
        [ "$(cat "$files/Default.list")" = "$path;" ] || fail "$case: Default.list holds '$(cat "$files/Default.list")'"
    else
        fail "$case: Default.list was not saved"
    fi
    if [ "$failures" != "$failures_before" ]; then sed "s/^/    $case: /" "$folder/log" >&2; fi
done

[ "$failures" = 0 ] || exit 1
echo "every way of ending saved both files and ended the process"
