# The end-to-end harness of the Linux program, sourced by tests/e2e/linux/run-scenario.sh. It
# takes the shared harness (tests/e2e/harness.sh: the display and sound server start-up, the
# recorder, the sound checks and the driver protocol) and replaces what concerns the program:
# the real `talvero` runs natively with the driver loaded into it, keeps its files in a
# configuration folder of the test's own, and plays through SDL to the test's null sink.
#
# Needs: E2E_SOURCE_DIR, E2E_NATIVE_BUILD.

# The shared harness names the Windows program's files; they are not used here.
E2E_WINDOWS_BUILD=${E2E_WINDOWS_BUILD:-/nonexistent}
# shellcheck source=../harness.sh
source "$E2E_SOURCE_DIR/tests/e2e/harness.sh"
readonly TALVERO="$E2E_NATIVE_BUILD/bin/talvero"
readonly QT_DRIVER="$E2E_NATIVE_BUILD/tests/e2e/linux/libtalvero_e2e_qt_driver.so"

config=""  # XDG_CONFIG_HOME of the program; its files are in $config/talvero

# The display and the sound server with a null sink at $1 Hz; the driver's two pipes.
e2e_start() {
    local sink_rate=$1
    for file in "$TALVERO" "$QT_DRIVER" "$CHECK" "$STAMP"; do
        [ -f "$file" ] || fail "$file is missing (build the native preset)"
    done
    scratch="$(mktemp -d /tmp/talvero-e2e-linux.XXXXXX)"
    trap e2e_cleanup EXIT
    trap 'exit 143' TERM INT

    wine_session_start_display "$scratch" || fail "no display"
    wine_session_start_sound "$scratch" "$sink_rate" || fail "no sound server"
    E2E_SINK_RATE=$sink_rate
    config=$(e2e_folder config)
    # Open for reading and writing, so that neither end waits for the other, the pipes outlast
    # each run of the program, and a read never meets an end of file between runs.
    mkfifo "$scratch/driver.in" "$scratch/driver.out"
    exec {driver_in}<>"$scratch/driver.in" {driver_out}<>"$scratch/driver.out"
}

# Paths are given to the Linux program as they are.
winpath() { echo "$1"; }

# Starts the program in folder $1 and waits for its window. SDL takes the test's sound server.
e2e_start_program() {
    (cd "$1" && XDG_CONFIG_HOME="$config" SDL_AUDIODRIVER=pulseaudio \
        TALVERO_E2E_DRIVER_IN="$scratch/driver.in" TALVERO_E2E_DRIVER_OUT="$scratch/driver.out" \
        LD_PRELOAD="$QT_DRIVER" exec "$TALVERO") >>"$scratch/program.log" 2>&1 &
    program_pid=$!
    drive wait >/dev/null || fail "the main window did not appear"
}

# The settings file's four numbers: volume, Random, Loop, Auto Play.
stored_settings() { od -An -v -t d4 "$config/talvero/Config.dat" | xargs; }
