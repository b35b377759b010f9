#!/usr/bin/env bash
# The display and sound server that the tests and scripts/run.sh --xvfb start for themselves:
#  - a display that does not start says why (its own log), not only that it did not start;
#  - the sound server is the session's own: started from a desktop user's environment (home,
#    configuration and runtime folders, session bus), it answers on its own socket, the clients'
#    variables point at it, and it leaves the user's folders and bus as they were;
#  - no script stops or talks to processes by name (a desktop's own sound server among them).
source "$(dirname "$0")/common.sh"
source "$checkout/scripts/lib/wine-session.sh"
trap 'wine_session_stop; [ -z "${bus_pid:-}" ] || kill "$bus_pid"; rm -rf "$scratch"' EXIT

echo "== a display that cannot start"
stub "$scratch/broken-bin" Xvfb 'echo "Fatal server error: no screens found (reason seen by the test)" >&2; exit 1'
mkdir "$scratch/broken"
if PATH="$scratch/broken-bin:$PATH" wine_session_start_display "$scratch/broken" 2>"$scratch/broken.err"; then
    fail "a display that exited at once was taken as started"
fi
cat "$scratch/broken.err"
grep -q "reason seen by the test" "$scratch/broken.err" || fail "the display's own message was not shown"

echo "== the sound server, started from a desktop user's environment"
command -v pactl >/dev/null || skip "pactl is not installed (scripts/setup.sh wine)"
session_find_pulseaudio 2>/dev/null || skip "PulseAudio is not installed (scripts/setup.sh wine)"
user="$scratch/user"
mkdir -p "$user/home" "$user/config" "$user/runtime/pulse" "$user/state"
chmod 700 "$user/runtime"
export HOME="$user/home" XDG_CONFIG_HOME="$user/config" XDG_RUNTIME_DIR="$user/runtime"
export XDG_STATE_HOME="$user/state" PULSE_SERVER="unix:$user/runtime/pulse/native"
unset PULSE_RUNTIME_PATH
bus_names() { :; }
if command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null; then
    # The user's bus keeps its own files out of the folders watched below.
    bus_address="$(XDG_RUNTIME_DIR="$scratch" dbus-daemon --session --fork --print-address=1 \
        --print-pid=3 3>"$scratch/bus.pid")"
    bus_pid="$(cat "$scratch/bus.pid")"
    export DBUS_SESSION_BUS_ADDRESS="$bus_address"
    bus_names() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.ListNames | grep -o '"[^":][^"]*"' | LC_ALL=C sort
    }
fi
names_before="$(bus_names)"

mkdir "$scratch/session"
wine_session_start_sound "$scratch/session" 44100 || fail "the sound server did not start"
case "$PULSE_SERVER:$XDG_RUNTIME_DIR:$PULSE_RUNTIME_PATH" in
    *"$user"*) fail "a client variable still points at the user's session: $PULSE_SERVER $XDG_RUNTIME_DIR" ;;
esac
pactl list short sinks | grep -qw cap || fail "the session's server has no null sink cap"
names_during="$(bus_names)"
wine_session_stop

left="$(cd "$user" && find . -mindepth 1 ! -path ./runtime/pulse | LC_ALL=C sort)"
[ "$left" = "$(printf '%s\n' ./config ./home ./runtime ./state)" ] ||
    fail "the sound server wrote into the user's folders:"$'\n'"$left"
[ "$names_during" = "$names_before" ] ||
    fail "the sound server took names on the user's session bus:"$'\n'"$(diff <(echo "$names_before") <(echo "$names_during"))"
echo "its own socket, nothing written to the user's folders, no name taken on the session bus"

echo "== nothing stops or signals processes by name"
by_name="$(cd "$checkout" && grep -rnE '(^|[^[:alnum:]_-])(pkill|killall)([^[:alnum:]_-]|$)|pulseaudio +(-k|--kill)' \
    --include='*.sh' --include='*.cmake' --include='CMakeLists.txt' scripts tests bench |
    grep -v "^tests/scripts/" || true)"
[ -z "$by_name" ] || fail "processes stopped by name:"$'\n'"$by_name"
echo "passed"
