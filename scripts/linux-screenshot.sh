#!/usr/bin/env bash
# Photographs the Linux program's window while it plays, on a virtual display and a sound
# server of this script's own (the picture in the README):
#
#   scripts/linux-screenshot.sh docs/screenshot-linux.png
#
# Needs the native build (build/native/bin/talvero) and the packages of `scripts/setup.sh
# native fixtures wine` (sox and lame make the tone, Xvfb, PulseAudio and ImageMagick the rest).
set -euo pipefail
out="$(realpath -m "${1:?usage: scripts/linux-screenshot.sh OUTPUT.png}")"
root="$(cd "$(dirname "$0")/.." && pwd)"
talvero="$root/build/native/bin/talvero"
[ -x "$talvero" ] || { echo "build the native preset first: $talvero is missing" >&2; exit 1; }

source "$root/scripts/lib/wine-session.sh"
scratch="$(mktemp -d)"
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    wine_session_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
wine_session_start_display "$scratch"
wine_session_start_sound "$scratch" 44100

# A ten-second tone in the playlist, Auto Play on: the first tick starts it.
mkdir -p "$scratch/music" "$scratch/config/talvero"
sox -q -n -r 44100 -c 2 "$scratch/tone.wav" synth 10 sine 440 gain -12
lame --quiet --noreplaygain -b 128 "$scratch/tone.wav" "$scratch/music/Tone 440.mp3"
printf '%s;' "$scratch/music/Tone 440.mp3" >"$scratch/config/talvero/Default.list"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$scratch/config/talvero/Config.dat"

XDG_CONFIG_HOME="$scratch/config" SDL_AUDIODRIVER=pulseaudio "$talvero" >"$scratch/program.log" 2>&1 &
program_pid=$!
sleep 3  # the window, the first tick, the track under way and its status line
import -window root "$scratch/root.png"
convert "$scratch/root.png" -fuzz 1% -trim +repage "$out"
echo "Wrote $out"
