#!/usr/bin/env bash
# Runs the x86_64 Windows build under Wine:
#  1. the seam check: the real DirectSound, file, folder, message and file-system calls behind
#     platform/*.h, against a PulseAudio null sink whose play cursor moves in real time;
#  2. the program started in an empty folder and closed as a user would: it must have written
#     "Config.dat" (16 bytes) and an empty "Default.list" there;
#  3. the program started with a stored one-track playlist and "Auto Play": the track must be
#     heard (recorded from the null sink) and the program must close cleanly while it plays,
#     writing back what it read.
# Runs on its own display (Xvfb), its own sound server and its own fresh Wine prefix, and stops
# exactly what it started.
#
#   scripts/windows-smoke-test.sh                          # needs scripts/build-windows.sh x86_64
#   scripts/windows-smoke-test.sh --screenshot docs/screenshot.png   # also photographs step 3
#   scripts/windows-smoke-test.sh --program DIR/"TALVERO Media Player.exe"   # another copy of the
#                                  program, such as the one unpacked from a release zip
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

source scripts/lib/wine-session.sh
build="$root/build/mingw-x86_64"
program="$build/$WINDOWS_PROGRAM_IN_BUILD"
screenshot=""
while [ $# -gt 0 ]; do
    case "$1" in
        --screenshot) screenshot="$(realpath -m "$2")"; shift 2 ;;
        --program) program="$(realpath -m "$2")"; shift 2 ;;
        *) echo "usage: $0 [--screenshot FILE] [--program FILE]" >&2; exit 2 ;;
    esac
done

probe="$build/tests/talvero_main_dialog_probe.exe"
seam_check="$build/tests/talvero_win32_seam_check.exe"
for file in "$program" "$probe" "$seam_check"; do
    if [ ! -f "$file" ]; then
        echo "windows-smoke-test: $file is missing; run scripts/build-windows.sh x86_64" >&2
        exit 1
    fi
done
scripts/setup.sh windows wine fixtures

scratch="$(mktemp -d)"

program_pid=""
recorder_pid=""
cleanup() {
    for pid in "$recorder_pid" "$program_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    done
    wine_session_stop
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "windows-smoke-test: FAILED: $*" >&2
    exit 1
}

echo "Program: $program"
wine_session_start_display "$scratch" || fail "no display"
wine_session_start_sound "$scratch" 44100 || fail "no sound server"
echo "Creating a fresh Wine prefix (takes a while the first time)"
wine_session_start_prefix "$scratch" || fail "no Wine prefix"

echo "== Seam check"
"$WINE" "$seam_check" | tr -d '\r' || fail "the seam check failed"

# Starts the program in a folder and waits until its main dialog shows.
start_program() {
    local folder="$1"
    local start_ms
    start_ms=$(date +%s%3N)
    (cd "$folder" && exec "$WINE" "$program") >>"$scratch/program.log" 2>&1 &
    program_pid=$!
    "$WINE" "$probe" wait || fail "the main dialog did not appear within 60 s"
    echo "Main dialog shown after $(($(date +%s%3N) - start_ms)) ms"
}

# Closes the main dialog as its close box does and waits for the program to end with status 0.
close_program() {
    local status=0
    local close_ms
    close_ms=$(date +%s%3N)
    "$WINE" "$probe" close || fail "could not close the main dialog"
    for _ in $(seq 200); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then fail "the program did not end within 20 s"; fi
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
    echo "Program ended $(($(date +%s%3N) - close_ms)) ms after the close request"
}

echo "== Start and close in an empty folder"
empty_folder="$scratch/empty"
mkdir -p "$empty_folder"
start_program "$empty_folder"
close_program
config="$empty_folder/Config.dat"
[ -f "$config" ] || fail "Config.dat was not written"
[ "$(stat -c %s "$config")" -eq 16 ] || fail "Config.dat holds $(stat -c %s "$config") bytes"
[ -f "$empty_folder/Default.list" ] || fail "Default.list was not written"
[ ! -s "$empty_folder/Default.list" ] || fail "Default.list is not empty"
echo "Config.dat: $(od -An -t d4 "$config" | xargs) (volume, random, loop, auto play)"

echo "== Play a stored playlist with Auto Play"
play_folder="$scratch/play"
mkdir -p "$play_folder"
# A steady 440 Hz tone, long enough to be playing for the whole recording.
sox -n -r 44100 -c 2 "$scratch/tone.wav" synth 8 sine 440 gain -6
lame --quiet --noreplaygain -b 128 "$scratch/tone.wav" "$play_folder/Tone 440.mp3"
# Wine shows the Linux file system as drive Z:, with backslashes.
track="Z:${play_folder//\//\\}\\Tone 440.mp3"
printf '%s;' "$track" >"$play_folder/Default.list"
# Volume 0, Random 0, Loop 0, Auto Play 1: little-endian 32-bit integers.
printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$play_folder/Config.dat"
cp "$play_folder/Default.list" "$scratch/Default.list.stored"
cp "$play_folder/Config.dat" "$scratch/Config.dat.stored"

start_program "$play_folder"
sleep 1  # the first timer tick starts the track; let it get going
parec -d cap.monitor --format=s16le --channels=2 --rate=44100 --raw >"$scratch/heard.raw" &
recorder_pid=$!
sleep 3
if [ -n "$screenshot" ]; then
    mkdir -p "$(dirname "$screenshot")"
    import -window root "$scratch/root.png"
    # Only the dialog shows on the black screen: cut the screen down to it.
    convert "$scratch/root.png" -fuzz 1% -trim +repage "$screenshot"
    echo "Screenshot written to $screenshot"
fi
kill "$recorder_pid"
wait "$recorder_pid" 2>/dev/null || true
recorder_pid=""
close_program

# The left channel alone: sox's rough frequency counts zero crossings, and a mix of both
# channels would count them wrongly.
stats="$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$scratch/heard.raw" -n remix 1 stat 2>&1)"
seconds=$(awk '/^Length/ { print $3 }' <<<"$stats")
rms=$(awk '/^RMS +amplitude/ { print $3 }' <<<"$stats")
frequency=$(awk '/^Rough +frequency/ { print $3 }' <<<"$stats")
echo "Heard ${seconds} s: RMS amplitude ${rms}, rough frequency ${frequency} Hz"
awk -v s="$seconds" 'BEGIN { exit !(s > 2) }' || fail "less than 2 s were recorded"
awk -v r="$rms" 'BEGIN { exit !(r > 0.1) }' || fail "the track was not heard"
awk -v f="$frequency" 'BEGIN { exit !(f > 400 && f < 480) }' || fail "what was heard is not the tone"
cmp -s "$play_folder/Default.list" "$scratch/Default.list.stored" ||
    fail "Default.list was not written back as it was read"
cmp -s "$play_folder/Config.dat" "$scratch/Config.dat.stored" ||
    fail "Config.dat was not written back as it was read"

echo "windows-smoke-test: passed"
