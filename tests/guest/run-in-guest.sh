#!/usr/bin/env bash
# Runs inside the emulated machine (started by its first process, tests/guest/guest-init.sh):
# each scenario of tests/guest/scenarios.list through the end-to-end harness, against the i686
# program laid out as its release zip holds it. Writes one line per scenario, "<name> <status>",
# to RESULTS and the output of each to LOGS/<name>.log. Its settings come from the host in
# build/i686-guest/run/settings: TALVERO_GUEST_{PROGRAM_DIR,NATIVE_BUILD,RESULTS,LOGS}.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=/dev/null
source "$root/build/i686-guest/run/settings"

export HOME=/root
# Wine's 32-bit loader in a 32-bit prefix: the program is the i686 build.
export TALVERO_WINE=/usr/lib/wine/wine WINEARCH=win32
# Under the emulation the sound server's default latency lets Wine's stream run dry; a 200 ms
# buffer keeps the sound whole (seen with the guest kernel's mitigations off).
export E2E_PULSE_LATENCY_MS=200
# The emulated processor runs many times slower than a real one: the work Wine's file dialog
# leaves in the program's process after it closes takes longer to end before a play, and a
# volume press takes longer to be heard. Both bounds are the emulation's allowances.
export E2E_DIALOG_SETTLE_TIME=15 E2E_VOLUME_LIMIT_MS=500
echo "allowance: a play waits $E2E_DIALOG_SETTLE_TIME s after a file dialog closes (2 s under Wine on the host)"
echo "allowance: a volume press must be heard within $E2E_VOLUME_LIMIT_MS ms (100 ms under Wine on the host)"
export E2E_RERUN_LOG="$TALVERO_GUEST_LOGS/reruns.log" E2E_DROPOUT_LOG="$TALVERO_GUEST_LOGS/dropouts.log"

echo "kernel command line: $(cat /proc/cmdline)"
# One fresh prefix, made here once and copied for each scenario (a wineboot takes minutes under
# the emulation).
export TALVERO_WINE_PREFIX_TEMPLATE=/tmp/prefix-template
echo "[uptime $(cut -d' ' -f1 /proc/uptime)] making the Wine prefix"
WINEPREFIX=$TALVERO_WINE_PREFIX_TEMPLATE WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    /usr/bin/time -f "wineboot: %e s" $TALVERO_WINE wineboot --init >/tmp/wineboot.log 2>&1
WINEPREFIX=$TALVERO_WINE_PREFIX_TEMPLATE /usr/lib/wine/wineserver -w
tail -1 /tmp/wineboot.log
: >"$TALVERO_GUEST_RESULTS"
while read -r name; do
    case "$name" in "" | "#"*) continue ;; esac
    echo "[uptime $(cut -d' ' -f1 /proc/uptime)] scenario $name"
    status=0
    "$root/tests/e2e/run-scenario.sh" "$name" "$TALVERO_GUEST_NATIVE_BUILD" \
        "$TALVERO_GUEST_PROGRAM_DIR" >"$TALVERO_GUEST_LOGS/$name.log" 2>&1 || status=$?
    echo "$name $status" >>"$TALVERO_GUEST_RESULTS"
    echo "[uptime $(cut -d' ' -f1 /proc/uptime)] scenario $name: status $status"
done <"$root/tests/guest/scenarios.list"
