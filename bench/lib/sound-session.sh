# Sourced by the native sound benchmarks, from the project's root, after bench/lib/common.sh:
# a PulseAudio null sink of the script's own (scripts/lib/wine-session.sh) with a recorder on
# its monitor (the end-to-end harness's), and the end-to-end checker for what was recorded.
#
#   sound_session_start RATE   makes $scratch, starts the sound server; exports PULSE_SERVER
#   e2e_record_start BASE / e2e_record_stop, and $CHECK    (tests/e2e/harness.sh)
#   process_ticks PID          user + system clock ticks of a process so far (0 once gone)
#   process_switches PID       context switches of a process's threads so far
# Everything started is stopped on exit, by process id.

# The harness names the Windows build too; nothing here uses it.
export E2E_SOURCE_DIR=$PWD E2E_NATIVE_BUILD=$PWD/build/native E2E_WINDOWS_BUILD=$PWD/build/mingw-x86_64
# shellcheck source=../../tests/e2e/harness.sh
source tests/e2e/harness.sh
cmake --build --preset native --target talvero_e2e_check talvero_e2e_stamp -j2 >/dev/null

sound_session_start() {
    scratch="$(mktemp -d /tmp/talvero-bench.XXXXXX)"
    trap e2e_cleanup EXIT
    trap 'exit 143' TERM INT
    wine_session_start_sound "$scratch" "$1" || fail "no sound server"
    E2E_SINK_RATE=$1
    unset SDL_AUDIODRIVER  # SDL picks PulseAudio, since PULSE_SERVER names the server
}

process_ticks() {
    { sed 's/.*) //' "/proc/$1/stat" || echo "x 0 0 0 0 0 0 0 0 0 0 0 0"; } 2>/dev/null |
        awk '{ print $12 + $13 }'
}

process_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
