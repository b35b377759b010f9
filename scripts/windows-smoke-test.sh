#!/usr/bin/env bash
# Runs the x86_64 Windows build under Wine:
#  1. the seam check: the real DirectSound, file, folder, message and file-system calls behind
#     platform/*.h, against a PulseAudio null sink whose play cursor moves in real time;
#  2. the program itself, started in an empty folder and closed as a user would; it must have
#     written "Config.dat" (16 bytes) and an empty "Default.list" there.
# Runs on its own display (Xvfb), its own sound server and its own fresh Wine prefix, and stops
# exactly what it started.
#
#   scripts/windows-smoke-test.sh                          # needs scripts/build-windows.sh x86_64
#   scripts/windows-smoke-test.sh --screenshot docs/screenshot.png
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

screenshot=""
while [ $# -gt 0 ]; do
    case "$1" in
        --screenshot) screenshot="$(realpath -m "$2")"; shift 2 ;;
        *) echo "usage: $0 [--screenshot FILE]" >&2; exit 2 ;;
    esac
done

build="$root/build/mingw-x86_64"
program="$build/bin/TALVERO Media Player.exe"
probe="$build/tests/talvero_main_dialog_probe.exe"
seam_check="$build/tests/talvero_win32_seam_check.exe"
for file in "$program" "$probe" "$seam_check"; do
    if [ ! -f "$file" ]; then
        echo "windows-smoke-test: $file is missing; run scripts/build-windows.sh x86_64" >&2
        exit 1
    fi
done
scripts/setup.sh windows wine

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts in a new prefix
run_folder="$scratch/run"
mkdir -p "$run_folder"

xvfb_pid=""
pulse_pid=""
program_pid=""
cleanup() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then kill "$program_pid"; fi
    # The Wine processes of this prefix (the server and the services it started for the
    # program) were all started by this script; the prefix's own server ends them.
    if [ -d "$WINEPREFIX" ]; then "$wineserver" -k 2>/dev/null || true; fi
    if [ -n "$pulse_pid" ]; then kill "$pulse_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# A display number that no other X server holds.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

# A sound server of our own, with a null sink: its play cursor moves in real time. Its socket
# and state live in the scratch folder, apart from any other server on the machine.
mkdir -p "$scratch/pulse-home" "$scratch/pulse-runtime"
chmod 700 "$scratch/pulse-runtime"
HOME="$scratch/pulse-home" XDG_RUNTIME_DIR="$scratch/pulse-runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-null-sink sink_name=cap" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$scratch/pulse.sock" \
    >"$scratch/pulse.log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER="unix:$scratch/pulse.sock"
for _ in $(seq 50); do
    [ -S "$scratch/pulse.sock" ] && break
    sleep 0.1
done

fail() {
    echo "windows-smoke-test: FAILED: $*" >&2
    exit 1
}

echo "Creating a fresh Wine prefix (takes a while the first time)"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

echo "Seam check:"
"$wine" "$seam_check" | tr -d '\r' || fail "the seam check failed"

start_ms=$(date +%s%3N)
(cd "$run_folder" && exec "$wine" "$program") >"$scratch/program.log" 2>&1 &
program_pid=$!

"$wine" "$probe" wait || fail "the main dialog did not appear within 60 s"
echo "Main dialog shown after $(($(date +%s%3N) - start_ms)) ms"

if [ -n "$screenshot" ]; then
    sleep 1  # let the first timer ticks write the status line
    mkdir -p "$(dirname "$screenshot")"
    import -window root "$scratch/root.png"
    # The dialog sits at the hidden owner window's client origin; keep that corner of the screen.
    convert "$scratch/root.png" -crop 420x360+80+80 +repage "$screenshot"
    echo "Screenshot written to $screenshot"
fi

"$wine" "$probe" close || fail "could not close the main dialog"
for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then fail "the program did not end within 20 s of closing"; fi
program_status=0
wait "$program_pid" || program_status=$?
program_pid=""
[ "$program_status" -eq 0 ] || fail "the program exited with status $program_status"

config="$run_folder/Config.dat"
playlist="$run_folder/Default.list"
[ -f "$config" ] || fail "Config.dat was not written"
[ "$(stat -c %s "$config")" -eq 16 ] || fail "Config.dat holds $(stat -c %s "$config") bytes, not 16"
[ -f "$playlist" ] || fail "Default.list was not written"
[ "$(stat -c %s "$playlist")" -eq 0 ] || fail "Default.list is not empty"
echo "Config.dat: $(od -An -t d4 "$config" | xargs) (volume, random, loop, auto play)"
echo "windows-smoke-test: passed"
