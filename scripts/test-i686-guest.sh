#!/usr/bin/env bash
# Runs the i686 (32-bit) Windows program, as its release zip holds it, inside an emulated
# machine: qemu-system-x86_64 with software emulation (no KVM) boots the Debian system that
# scripts/build-i686-guest.sh made, whose Wine runs 32-bit programs, and the end-to-end scenarios
# of tests/guest/scenarios.list drive the program through its windows there, record its sound
# and check it with the same checker as the x86_64 program's scenarios. Needs root the first
# time (the machine is built), about 6 GB in build/i686-guest and both processors for a while.
#
#   scripts/test-i686-guest.sh                 # the zip is made from build/mingw-i686
#   scripts/test-i686-guest.sh --zip FILE.zip  # the program of a release zip
#
# Exit status 0 when every scenario passed. Every rerun of a scenario (only for a dropout proven
# to lie in the sound path, as on the host) and every dropout the checker allowed is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

zip=""
while [ $# -gt 0 ]; do
    case "$1" in
        --zip) zip="$(realpath "$2")"; shift 2 ;;
        *) echo "usage: $0 [--zip FILE.zip]" >&2; exit 2 ;;
    esac
done

guest="$root/build/i686-guest"
run="$guest/run"
# The guest mounts the checkout at /source, whatever its path is here.
guest_path() { echo "/source/${1#"$root"/}"; }
readonly GUEST_LIMIT_IN_S=3600

scripts/setup.sh native fixtures windows guest
scripts/build-i686-guest.sh
scripts/build-windows.sh i686
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)" --target talvero_e2e_check talvero_e2e_stamp

rm -rf "$run"
mkdir -p "$run/logs" "$run/windows/bin" "$run/windows/tests"
if [ -z "$zip" ]; then
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/mingw-i686/CMakeCache.txt)"
    zip="$run/talvero-$version-windows-x86.zip"
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)" scripts/package/windows-zip.sh i686 "$version" "$zip"
fi
unzip -q "$zip" -d "$run/zip"
programs=("$run"/zip/*/"TALVERO Media Player.exe")
[ -f "${programs[0]}" ] || { echo "test-i686-guest: no program in $zip" >&2; exit 1; }
cp "${programs[0]}" "$run/windows/bin/"
# The harness's own Windows helpers (the window driver, the dialog probe) of the same flavour.
cp build/mingw-i686/tests/talvero_ui_driver.exe build/mingw-i686/tests/talvero_main_dialog_probe.exe \
    "$run/windows/tests/"
cat >"$run/settings" <<EOF
TALVERO_GUEST_PROGRAM_DIR=$(guest_path "$run/windows")
TALVERO_GUEST_NATIVE_BUILD=$(guest_path "$root/build/native")
TALVERO_GUEST_RESULTS=$(guest_path "$run/results.txt")
TALVERO_GUEST_LOGS=$(guest_path "$run/logs")
EOF

qemu_pid=""
stop_guest() { if [ -n "$qemu_pid" ]; then kill "$qemu_pid" 2>/dev/null || true; fi; }
trap stop_guest EXIT
trap 'exit 143' TERM INT

echo "[$(date +%T)] booting the emulated machine (serial console: $run/serial.log)"
started=$SECONDS
# -cpu max,-smap: with SMAP, QEMU 7.2's emulation faults the 32-bit return to user code that
# Wine's 32-bit processes use (a guest kernel oops for each of them).
# mitigations=off: the guest kernel's speculation barriers only cost time under the emulation.
# -snapshot: the machine's disk stays as it was built; what the guest writes is thrown away.
timeout "$GUEST_LIMIT_IN_S" qemu-system-x86_64 -accel tcg,thread=multi -cpu max,-smap -smp 2 -m 4G \
    -nographic -no-reboot -serial "file:$run/serial.log" -monitor none -snapshot \
    -kernel "$guest/vmlinuz" -initrd "$guest/initrd.img" \
    -append "console=ttyS0 root=/dev/vda rw init=/guest-init panic=-1 loglevel=4 mitigations=off talvero.source=/source talvero.run=/source/tests/guest/run-in-guest.sh" \
    -drive "file=$guest/root.img,format=raw,if=virtio,cache=unsafe" \
    -virtfs "local,path=$root,mount_tag=source,security_model=none,id=source" \
    -nic none </dev/null &
qemu_pid=$!
status=0
wait "$qemu_pid" || status=$?
qemu_pid=""
echo "[$(date +%T)] the machine stopped after $((SECONDS - started)) s (qemu status $status)"
grep -a '^GUEST:\|^\[uptime\|^kernel command line\|^allowance:\|^wineboot:' "$run/serial.log" || true

if [ ! -s "$run/results.txt" ]; then
    echo "test-i686-guest: the guest left no results; the end of its console:" >&2
    tail -40 "$run/serial.log" >&2
    exit 1
fi
failed=0
while read -r name scenario_status; do
    if [ "$scenario_status" -eq 0 ]; then
        echo "passed: $name"
    else
        failed=$((failed + 1))
        echo "FAILED: $name (status $scenario_status); its log:"
        sed 's/^/    /' "$run/logs/$name.log"
    fi
done <"$run/results.txt"
if [ -s "$run/logs/reruns.log" ]; then
    echo "reruns for a dropout proven to lie in the emulated sound path:"
    sed 's/^/    /' "$run/logs/reruns.log"
else
    echo "reruns: none"
fi
# Every check's output: the short dropouts it allowed in passing plays, and its verdicts.
if [ -s "$run/logs/dropouts.log" ]; then
    echo "the recording checks' outputs, with the dropouts they allowed:"
    sed 's/^/    /' "$run/logs/dropouts.log"
fi
[ "$failed" -eq 0 ] || { echo "test-i686-guest: $failed scenarios failed" >&2; exit 1; }
echo "test-i686-guest: every scenario passed in the emulated machine"
