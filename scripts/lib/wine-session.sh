# A virtual display, a sound server with a null sink and a fresh Wine prefix, all of one
# script's own: its scratch folder holds their sockets and state, and wine_session_stop ends
# exactly what was started (the processes by id, the Wine processes by the prefix's own server).
# Sourced by the scripts that run the Windows program under Wine.
#
#   wine_session_start_display SCRATCH     exports DISPLAY
#   wine_session_start_sound SCRATCH RATE  a null sink "cap" at RATE Hz; exports PULSE_SERVER
#   wine_session_start_prefix SCRATCH      a fresh prefix in SCRATCH/prefix; exports WINEPREFIX
#   wine_session_start SCRATCH RATE        all three
#   wine_session_stop
# Each start returns non-zero, with a message, when what it starts does not come up in time.

# The Windows program inside a Windows build folder (build/mingw-x86_64 or build/mingw-i686).
readonly WINDOWS_PROGRAM_IN_BUILD="bin/TALVERO Media Player.exe"
readonly WINE=/usr/lib/wine/wine64
readonly WINESERVER=/usr/lib/wine/wineserver
readonly SESSION_SERVER_START_LIMIT=10  # seconds, for the display and the sound server
readonly SESSION_PREFIX_START_LIMIT=120

session_xvfb_pid=""
session_pulse_pid=""
session_prefix_started=0

# Waits up to $1 seconds for the command after it to succeed.
wait_until() {
    local limit_in_s=$1
    shift
    local deadline=$((SECONDS + limit_in_s))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

wine_session_start_display() {
    local scratch=$1
    # Xvfb picks a free display itself and names it on the descriptor.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    session_xvfb_pid=$!
    if ! wait_until "$SESSION_SERVER_START_LIMIT" test -s "$scratch/display"; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$scratch/display")"
}

wine_session_start_sound() {
    local scratch=$1 rate=$2
    # The null sink's play cursor moves in real time, and its float format keeps the samples
    # exactly as Wine's mixer hands them over.
    mkdir -p "$scratch/pulse-home" "$scratch/pulse-runtime"
    chmod 700 "$scratch/pulse-runtime"
    export PULSE_RUNTIME_PATH="$scratch/pulse-runtime" XDG_RUNTIME_DIR="$scratch/pulse-runtime"
    export PULSE_SERVER="unix:$scratch/pulse.sock"
    HOME="$scratch/pulse-home" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disable-shm=yes \
        --load="module-null-sink sink_name=cap format=float32le rate=$rate channels=2 norewinds=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$scratch/pulse.sock" \
        >"$scratch/pulse.log" 2>&1 &
    session_pulse_pid=$!
    if ! wait_until "$SESSION_SERVER_START_LIMIT" pactl info >/dev/null 2>&1; then
        echo "PulseAudio did not start" >&2
        return 1
    fi
}

wine_session_start_prefix() {
    local scratch=$1
    export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
    session_prefix_started=1
    if ! timeout "$SESSION_PREFIX_START_LIMIT" "$WINE" wineboot --init >"$scratch/wineboot.log" 2>&1; then
        echo "wineboot failed" >&2
        return 1
    fi
    if ! timeout "$SESSION_PREFIX_START_LIMIT" "$WINESERVER" -w; then
        echo "the new Wine prefix did not settle" >&2
        return 1
    fi
}

wine_session_start() {
    wine_session_start_display "$1" && wine_session_start_sound "$1" "$2" &&
        wine_session_start_prefix "$1"
}

wine_session_stop() {
    # Every Wine process of this prefix (its server, the services it started for the programs)
    # was started by this script; the prefix's own server ends exactly those.
    if [ "$session_prefix_started" = 1 ]; then timeout 20 "$WINESERVER" -k 2>/dev/null || true; fi
    session_prefix_started=0
    local pid
    for pid in "$session_pulse_pid" "$session_xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    session_pulse_pid=""
    session_xvfb_pid=""
    return 0
}
