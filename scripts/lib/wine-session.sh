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
# Each start returns non-zero, with a message and the server's own log, when what it starts does
# not come up in time.
#
# The sound server is the tests' own and nobody else's: its socket, runtime folder, home and
# configuration lie in the scratch folder and it is kept off the session's D-Bus, so a desktop's
# sound server (PulseAudio or PipeWire's pulse server) and its settings are never touched. Where
# Debian's pulseaudio package is not installed (a desktop with PipeWire: scripts/setup.sh wine),
# the daemon runs from the copy unpacked into build/tools/pulseaudio.

# The Windows program inside a Windows build folder (build/mingw-x86_64 or build/mingw-i686).
readonly WINDOWS_PROGRAM_IN_BUILD="bin/TALVERO Media Player.exe"
# The 64-bit loader runs the x86_64 program; the emulated machine of the i686 program names
# the 32-bit one (/usr/lib/wine/wine, with WINEARCH=win32) in TALVERO_WINE.
readonly WINE=${TALVERO_WINE:-/usr/lib/wine/wine64}
readonly WINESERVER=/usr/lib/wine/wineserver
readonly SESSION_SERVER_START_LIMIT=10  # seconds, for the display and the sound server
readonly SESSION_PREFIX_START_LIMIT=120

# The unpacked daemon, for a machine without the pulseaudio package.
SESSION_PRIVATE_PULSEAUDIO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
readonly SESSION_PRIVATE_PULSEAUDIO_ROOT="$SESSION_PRIVATE_PULSEAUDIO_ROOT/build/tools/pulseaudio"

session_xvfb_pid=""
session_pulse_pid=""
session_prefix_started=0

# Says on standard error that WHAT did not start, with the log it left in LOG: the scratch
# folder that holds it is usually gone when the caller exits.
session_start_failed() {
    local what=$1 log=$2
    echo "$what did not start; its output:" >&2
    if [ -s "$log" ]; then sed 's/^/    /' "$log" >&2; else echo "    (none)" >&2; fi
    return 1
}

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

# True once FILE has content or the process PID has ended.
session_named_or_ended() {
    [ -s "$1" ] || ! kill -0 "$2" 2>/dev/null
}

wine_session_start_display() {
    local scratch=$1
    # Xvfb picks a free display itself and names it on the descriptor.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    session_xvfb_pid=$!
    # A server that ended at once (no Xvfb, no free display) is not waited for.
    wait_until "$SESSION_SERVER_START_LIMIT" session_named_or_ended "$scratch/display" \
        "$session_xvfb_pid" || true
    if [ ! -s "$scratch/display" ]; then
        session_start_failed Xvfb "$scratch/xvfb.log"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$scratch/display")"
}

# Sets session_pulseaudio to the pulseaudio command: the installed daemon, else the unpacked
# copy with its libraries and modules (their installed paths are compiled into it).
session_find_pulseaudio() {
    if command -v pulseaudio >/dev/null; then
        session_pulseaudio=(pulseaudio)
        return 0
    fi
    local root=$SESSION_PRIVATE_PULSEAUDIO_ROOT modules
    modules="$(echo "$root"/usr/lib/pulse-*/modules)"
    if [ ! -x "$root/usr/bin/pulseaudio" ] || [ ! -d "$modules" ]; then
        echo "PulseAudio is not installed: scripts/setup.sh wine installs it" >&2
        return 1
    fi
    session_pulseaudio=(env "LD_LIBRARY_PATH=$root/usr/lib/x86_64-linux-gnu/pulseaudio:$modules"
        "$root/usr/bin/pulseaudio" "--dl-search-path=$modules")
}

wine_session_start_sound() {
    local scratch=$1 rate=$2 session_pulseaudio
    session_find_pulseaudio || return 1
    # The null sink's play cursor moves in real time, and its float format keeps the samples
    # exactly as Wine's mixer hands them over.
    mkdir -p "$scratch/pulse-home" "$scratch/pulse-runtime"
    chmod 700 "$scratch/pulse-runtime"
    # The clients (pactl, parec, Wine, the Linux program) find this server and no other, and
    # take their cookie and settings from here, not from the user's configuration folder.
    export PULSE_RUNTIME_PATH="$scratch/pulse-runtime" XDG_RUNTIME_DIR="$scratch/pulse-runtime"
    export PULSE_SERVER="unix:$scratch/pulse.sock"
    export PULSE_COOKIE="$scratch/pulse-home/cookie"
    export PULSE_CLIENTCONFIG="$scratch/pulse-home/client.conf"
    : >"$PULSE_CLIENTCONFIG"
    # The daemon keeps its cookie and state under its own home and configuration folder, and
    # registers on no session bus (a desktop's sound server owns the names there).
    HOME="$scratch/pulse-home" XDG_CONFIG_HOME="$scratch/pulse-home/.config" \
        PULSE_STATE_PATH="$scratch/pulse-home/state" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus" \
        "${session_pulseaudio[@]}" -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disable-shm=yes \
        --load="module-null-sink sink_name=cap format=float32le rate=$rate channels=2 norewinds=1" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$scratch/pulse.sock" \
        >"$scratch/pulse.log" 2>&1 &
    session_pulse_pid=$!
    wait_until "$SESSION_SERVER_START_LIMIT" session_sound_answers_or_ended "$session_pulse_pid" ||
        true
    if ! pactl info >/dev/null 2>&1; then
        session_start_failed PulseAudio "$scratch/pulse.log"
        return 1
    fi
}

# True once this session's server answers or its daemon PID has ended.
session_sound_answers_or_ended() {
    pactl info >/dev/null 2>&1 || ! kill -0 "$1" 2>/dev/null
}

# With TALVERO_WINE_PREFIX_TEMPLATE naming a prefix that wineboot made and nothing has used
# since, the fresh prefix is a copy of it: the emulated machine of the i686 program takes
# minutes for each wineboot.
wine_session_start_prefix() {
    local scratch=$1
    export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
    session_prefix_started=1
    if [ -n "${TALVERO_WINE_PREFIX_TEMPLATE:-}" ]; then
        cp -a "$TALVERO_WINE_PREFIX_TEMPLATE" "$WINEPREFIX"
        return
    fi
    if ! timeout "$SESSION_PREFIX_START_LIMIT" "$WINE" wineboot --init >"$scratch/wineboot.log" 2>&1; then
        session_start_failed "The Wine prefix (wineboot)" "$scratch/wineboot.log"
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
