#!/usr/bin/env bash
# scripts/run.sh --xvfb on a machine without a virtual display server: it asks the set-up for
# one (Xvfb), and when the display still does not start it says why (the server's own message)
# and fails. Runs a copy of run.sh in a scratch tree whose set-up, build and Xvfb are stand-ins.
source "$(dirname "$0")/common.sh"

tree="$scratch/tree"
mkdir -p "$tree/scripts/lib" "$tree/build/native/bin"
cp "$checkout/scripts/run.sh" "$tree/scripts/"
cp "$checkout/scripts/lib/wine-session.sh" "$tree/scripts/lib/"
stub "$tree/scripts" setup.sh "echo \"\$*\" >>\"$scratch/setup-parts\""
stub "$tree/build/native/bin" talvero 'echo "the player started" >&2'
stub "$scratch/bin" cmake ':'
stub "$scratch/bin" Xvfb 'echo "Xvfb: cannot open the display device (reason seen by the test)" >&2; exit 1'

status=0
(cd "$scratch" && PATH="$scratch/bin:$PATH" "$tree/scripts/run.sh" --xvfb) >"$scratch/out" 2>&1 ||
    status=$?
cat "$scratch/out"

asked="$(cat "$scratch/setup-parts")"
echo "set-up asked for: $asked"
# shellcheck disable=SC2086 # the parts are words
"$checkout/scripts/setup.sh" --print $asked | grep -qx xvfb ||
    fail "run.sh --xvfb did not ask the set-up for Xvfb (parts: $asked)"
[ "$status" -ne 0 ] || fail "run.sh went on without a display"
grep -q "reason seen by the test" "$scratch/out" || fail "run.sh did not show why the display did not start"
! grep -q "the player started" "$scratch/out" || fail "the player was started without a display"
echo "passed"
