# The end-to-end harness of the Linux program, sourced by tests/e2e/linux/run-scenario.sh. It
# takes the shared harness (tests/e2e/harness.sh: the display and sound server start-up, the
# recorder, the sound checks and the driver protocol) and replaces what concerns the program:
# the real `talvero` runs natively with the driver loaded into it, keeps its files in a
# configuration folder of the test's own, and plays through libpulse to the test's null sink. So
# the scenarios of tests/e2e/scenarios that do not depend on the Windows program run here as
# well. Its recordings are checked strictly: between libpulse and the null sink nothing drops
# sound, so the allowances for Wine's sound path do not apply.
#
# Needs: E2E_SOURCE_DIR, E2E_NATIVE_BUILD.

# The shared harness names the Windows program's files; they are not used here.
E2E_WINDOWS_BUILD=${E2E_WINDOWS_BUILD:-/nonexistent}
# shellcheck source=../harness.sh
source "$E2E_SOURCE_DIR/tests/e2e/harness.sh"
# PipeWire's pulse server instead of PulseAudio, when asked for.
if [ "${E2E_SOUND_SERVER:-pulseaudio}" = pipewire ]; then
    # shellcheck source=pipewire-session.sh
    source "$E2E_SOURCE_DIR/tests/e2e/linux/pipewire-session.sh"
fi
readonly TALVERO="$E2E_NATIVE_BUILD/bin/talvero"
readonly QT_DRIVER="$E2E_NATIVE_BUILD/tests/e2e/linux/libtalvero_e2e_qt_driver.so"
export TALVERO_E2E_STRICT_SOUND=1
# The sound output under test; a harness may set sdl for the fallback.
E2E_SOUND_OUTPUT=${E2E_SOUND_OUTPUT:-pulse}

config=""  # XDG_CONFIG_HOME of the program; its files are in $config/talvero

# The display and the sound server with a null sink at $1 Hz; the driver's two pipes.
e2e_start() {
    e2e_start_servers "$1" "$TALVERO" "$QT_DRIVER"
    config=$(e2e_folder config)
    # Open for reading and writing, so that neither end waits for the other, the pipes outlast
    # each run of the program, and a read never meets an end of file between runs.
    mkfifo "$scratch/driver.in" "$scratch/driver.out"
    exec {driver_in}<>"$scratch/driver.in" {driver_out}<>"$scratch/driver.out"
}

# Paths are given to the Linux program as they are.
winpath() { echo "$1"; }

# The open-file dialog leaves no work behind in the Linux program (the wait is for Wine's).
settle_after_dialog() { :; }

# The Linux program keeps its files in its configuration folder, wherever it was started.
stored_file() { echo "$config/talvero/$2"; }

# Before the first Quit, the configuration folder has not been made.
expect_nothing_stored_yet() {
    [ ! -e "$config/talvero" ] || fail "the configuration folder was made before anything was saved"
}

# After the first Quit, the configuration folder is private to the user (XDG rules) and the
# start folder $1 is still empty.
expect_only_stored_files_written() {
    expect_equal "$(stat -c %a "$config/talvero")" 700 "the configuration folder's mode"
    expect_equal "$(ls -A "$1" | tr '\n' ' ')" "" "the files in the start folder"
}

# Starts the program in folder $1 and waits for its window, on the test's sound server (named by
# PULSE_SERVER), through the output forced so that a fallback cannot pass unnoticed.
e2e_start_program() {
    # TALVERO_DEBUG: the program's diagnostic lines (its ring underrun count after every play)
    # go to its log, where expect_no_program_underruns reads them.
    (cd "$1" && XDG_CONFIG_HOME="$config" TALVERO_SOUND_OUTPUT="$E2E_SOUND_OUTPUT" \
        SDL_AUDIODRIVER=pulseaudio TALVERO_DEBUG=1 \
        TALVERO_E2E_DRIVER_IN="$scratch/driver.in" TALVERO_E2E_DRIVER_OUT="$scratch/driver.out" \
        LD_PRELOAD="$QT_DRIVER" exec "$TALVERO") >>"$scratch/program.log" 2>&1 &
    program_pid=$!
    drive wait >/dev/null || fail "the main window did not appear"
}

# The settings file's four numbers: volume, Random, Loop, Auto Play.
stored_settings() { od -An -v -t d4 "$(stored_file "" Config.dat)" | xargs; }
