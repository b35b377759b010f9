# The desktop's side of MPRIS, for the Linux program's scenarios that drive it: a session bus of
# the test's own (stopped by its process id with the rest of the test), the player's properties
# and methods through gdbus, and a record of the change signals it sends.

readonly MPRIS_NAME=org.mpris.MediaPlayer2.talvero
readonly MPRIS_PATH=/org/mpris/MediaPlayer2
readonly MPRIS_PLAYER=org.mpris.MediaPlayer2.Player
mpris_bus_pid=""
mpris_monitor_pid=""
mpris_other_pid=""  # a second program of the test's, when it starts one

# mpris_start RATE: the scenario's sound and display (e2e_start RATE), then the bus; the program
# started after it joins it. The harness's clean-up stops it too.
mpris_start() {
    e2e_start "$1"
    dbus-daemon --session --fork --print-address=3 --print-pid=4 \
        3>"$scratch/bus.address" 4>"$scratch/bus.pid" || fail "dbus-daemon did not start"
    mpris_bus_pid=$(cat "$scratch/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$scratch/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    trap mpris_cleanup EXIT
}

mpris_cleanup() {
    local status=$?
    if [ -n "$mpris_monitor_pid" ]; then kill "$mpris_monitor_pid" 2>/dev/null; fi
    if [ -n "$mpris_other_pid" ]; then kill "$mpris_other_pid" 2>/dev/null; fi
    if [ -n "$mpris_bus_pid" ]; then kill "$mpris_bus_pid" 2>/dev/null; fi
    (exit "$status")
    e2e_cleanup
}

# Calls method $1 (interface.member) with the arguments after it; prints the reply.
mpris_call() {
    gdbus call --session --dest "$MPRIS_NAME" --object-path "$MPRIS_PATH" --method "$@"
}

# Property $2 of interface $1, as gdbus prints a variant's value ('Playing', 0.7, true...).
mpris_get() {
    mpris_call org.freedesktop.DBus.Properties.Get "$1" "$2" | sed -e 's/^(<//' -e 's/>,)$//'
}
player_get() { mpris_get "$MPRIS_PLAYER" "$1"; }
# The player's Volume to one decimal place (gdbus prints a double to its last digit).
player_volume() { printf '%.1f' "$(player_get Volume)"; }

# Sets the player's property $1 to the value $2 (GVariant text form: 0.5, true).
player_set() {
    mpris_call org.freedesktop.DBus.Properties.Set "$MPRIS_PLAYER" "$1" "<$2>" >/dev/null
}

# Calls the player's method $1 and fails the test when it is refused.
player_do() {
    mpris_call "$MPRIS_PLAYER.$1" >/dev/null || fail "the player refused $1"
}

# Waits until a program owns the bus name $1 (the player's when not given).
mpris_wait_for_name() {
    local name=${1:-$MPRIS_NAME}
    wait_until 10 gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetNameOwner "$name" >/dev/null 2>&1 ||
        fail "no program took $name on the bus"
}

# Records the program's signals, one a line, in $scratch/signals from now on.
mpris_start_monitor() {
    gdbus monitor --session --dest "$MPRIS_NAME" --object-path "$MPRIS_PATH" >"$scratch/signals" 2>&1 &
    mpris_monitor_pid=$!
    wait_until 5 grep -q "^Monitoring" "$scratch/signals" || fail "gdbus monitor did not start"
}

# Waits until the title in the player's Metadata is $1.
wait_for_title() {
    wait_until 3 title_is "$1" || fail "the title is $(player_get Metadata), not '$1'"
}
title_is() { [ "$(player_get Metadata | sed -n "s/.*'xesam:title': <'\([^']*\)'>.*/\1/p")" = "$1" ]; }

# Waits up to $1 seconds until at least $3 of the recorded signals hold the text $2.
wait_for_signals() {
    wait_until "$1" signals_at_least "$2" "$3"
}
signals_at_least() { [ "$(grep -c -F -- "$1" "$scratch/signals")" -ge "$2" ]; }
