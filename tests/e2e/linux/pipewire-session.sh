# PipeWire's pulse server in place of PulseAudio for the Linux program's end-to-end scenarios,
# sourced by harness.sh when E2E_SOUND_SERVER=pipewire. PipeWire, its session manager and its
# pulse server run on a D-Bus session bus of their own, in runtime and configuration folders of
# the scenario's own, with the graph's clock at the sink's rate, so that nothing is resampled and
# the recording of the null sink "cap" holds the program's samples as they were. Everything is
# stopped by process id.

session_pipewire_pids=()
session_bus_pid=""

# PipeWire runs its whole graph at the shortest period any stream asks for. A recorder asking
# for 10 ms sets it to 256 frames (5.8 ms). On a shared virtual machine such a short cycle is
# now and then missed even at realtime priority, and the sink then mixes one cycle of silence
# although the program's stream is full (the server reports no underflow to it). At 40 ms the recorder asks
# for a longer period than the program's stream (a chunk, 1/60 s), which then sets it.
export E2E_RECORD_LATENCY_MS=${E2E_RECORD_LATENCY_MS:-40}

wine_session_start_sound() {
    local scratch=$1 rate=$2 runtime="$1/pipewire-runtime" config="$1/pipewire-config"
    local program
    for program in dbus-daemon pipewire wireplumber pipewire-pulse; do
        if ! command -v "$program" >/dev/null; then
            echo "skipped: $program is not installed (Debian: dbus, pipewire, wireplumber, pipewire-pulse)"
            exit 77
        fi
    done
    mkdir -p "$runtime" "$config/pipewire/pipewire.conf.d"
    chmod 700 "$runtime"
    printf 'context.properties = {\n    default.clock.rate = %s\n    default.clock.allowed-rates = [ %s ]\n}\n' \
        "$rate" "$rate" >"$config/pipewire/pipewire.conf.d/clock-rate.conf"
    export XDG_RUNTIME_DIR="$runtime" PULSE_RUNTIME_PATH="$runtime/pulse"
    # The clients take their cookie and settings from here, not from the user's folders.
    export PULSE_COOKIE="$scratch/pulse-cookie" PULSE_CLIENTCONFIG="$scratch/pulse-client.conf"
    : >"$PULSE_CLIENTCONFIG"
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$scratch/bus.pid") ||
        { echo "no D-Bus session bus" >&2; return 1; }
    session_bus_pid=$(cat "$scratch/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS="$address"
    for program in pipewire wireplumber pipewire-pulse; do
        XDG_CONFIG_HOME="$config" HOME="$scratch" "$program" >"$scratch/$program.log" 2>&1 &
        session_pipewire_pids+=($!)
        # The session manager and the pulse server give up when PipeWire's socket is not there
        # yet; without the session manager no stream is ever linked to the sink.
        if [ "$program" = pipewire ] &&
            ! wait_until "$SESSION_SERVER_START_LIMIT" test -S "$runtime/pipewire-0"; then
            echo "PipeWire did not start" >&2
            return 1
        fi
    done
    export PULSE_SERVER="unix:$runtime/pulse/native"
    if ! wait_until "$SESSION_SERVER_START_LIMIT" pactl info >/dev/null 2>&1; then
        echo "PipeWire's pulse server did not start" >&2
        return 1
    fi
    pactl load-module module-null-sink sink_name=cap rate="$rate" channels=2 format=s16le \
        >/dev/null || { echo "no null sink on PipeWire" >&2; return 1; }
    # The default sink is kept by the session manager: this works once it is up.
    if ! wait_until "$SESSION_SERVER_START_LIMIT" pactl set-default-sink cap 2>/dev/null; then
        echo "PipeWire's session manager did not start" >&2
        return 1
    fi
    pactl info | grep -q '^Server Name: .*PipeWire' || { echo "the server is not PipeWire's" >&2; return 1; }
}

# The shared stop, then PipeWire's processes and the bus, newest first.
eval "pulse_$(declare -f wine_session_stop)"
wine_session_stop() {
    pulse_wine_session_stop
    local i
    for ((i = ${#session_pipewire_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pipewire_pids[$i]}" 2>/dev/null
        wait "${session_pipewire_pids[$i]}" 2>/dev/null
    done
    session_pipewire_pids=()
    [ -n "$session_bus_pid" ] && kill "$session_bus_pid" 2>/dev/null
    session_bus_pid=""
    return 0
}
