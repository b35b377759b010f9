# The end-to-end harness, sourced by tests/e2e/run-scenario.sh: a display, a sound server with a
# null sink, a recorder on the sink's monitor and a Wine prefix of the test's own, the program
# under test and the helpers that drive and check it. Everything it starts is stopped again by
# process id (the Wine processes by the prefix's own server), also when a check fails.
#
# Needs: E2E_SOURCE_DIR, E2E_WINDOWS_BUILD (the x86_64 build folder), E2E_NATIVE_BUILD.

# shellcheck source=../../scripts/lib/wine-session.sh
source "$E2E_SOURCE_DIR/scripts/lib/wine-session.sh"
readonly PROGRAM="$E2E_WINDOWS_BUILD/$WINDOWS_PROGRAM_IN_BUILD"
readonly DRIVER="$E2E_WINDOWS_BUILD/tests/talvero_ui_driver.exe"
readonly PROBE="$E2E_WINDOWS_BUILD/tests/talvero_main_dialog_probe.exe"
readonly CHECK="$E2E_NATIVE_BUILD/tests/e2e/talvero_e2e_check"
readonly STAMP="$E2E_NATIVE_BUILD/tests/e2e/talvero_e2e_stamp"

# Bounds of the waits, in seconds.
readonly RECORDER_START_LIMIT=10
readonly DRIVER_LIMIT=60
readonly PROGRAM_END_LIMIT=20
# The emulated machine of the i686 program runs many times slower and sets longer bounds
# (tests/guest/run-in-guest.sh, which prints them).
readonly DIALOG_SETTLE_TIME=${E2E_DIALOG_SETTLE_TIME:-2}
# The exit status of a scenario that failed at a long silence in the sound path.
readonly E2E_SOUND_PATH_STATUS=75

# Menu commands and controls of the main dialog, read from the header that the resource script
# and the program take them from: NAME=ID_NAME_IN_THE_HEADER.
resource_id() {
    awk -v name="$1" '$1 == "#define" && $2 == name { print $3 }' \
        "$E2E_SOURCE_DIR/resources/resource_ids.h"
}
for harness_id in CMD_PLAY=ID_PLAY CMD_OPENFILE=ID_OPENFILE CMD_OPENLIST=ID_OPENLIST \
    CMD_QUIT=ID_QUIT CMD_ADDFILE=ID_ADDFILE CMD_ADDPATH=ID_ADDPATH CMD_STOP=ID_STOP \
    CMD_REMOVEFILE=ID_REMOVEFILE CMD_REMOVELIST=ID_REMOVELIST IDC_RANDOM=IDC_RANDOM \
    IDC_AUTOPLAY=IDC_AUTOPLAY IDC_LOOP=IDC_LOOP IDC_VOLUMEUP=IDC_VOLUMEUP \
    IDC_VOLUMEDOWN=IDC_VOLUMEDOWN; do
    harness_value=$(resource_id "${harness_id#*=}")
    if [ -z "$harness_value" ]; then
        echo "harness: ${harness_id#*=} is not in resources/resource_ids.h" >&2
        exit 1
    fi
    readonly "${harness_id%%=*}=$harness_value"
done
unset harness_id harness_value
readonly IDLE_STATUS="TALVERO Media Player v1.00"

scratch=""
recorder_pid=""
stamp_pid=""
driver_pid=""
program_pid=""

e2e_log() { echo "[$(date +%T.%3N)] $*"; }

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

e2e_cleanup() {
    local status=$?
    set +e
    if [ -n "$recorder_pid" ]; then kill "$recorder_pid" 2>/dev/null; wait "$recorder_pid" 2>/dev/null; fi
    if [ -n "$stamp_pid" ]; then kill "$stamp_pid" 2>/dev/null; wait "$stamp_pid" 2>/dev/null; fi
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; fi
    if [ -n "$driver_pid" ]; then kill "$driver_pid" 2>/dev/null; fi
    wine_session_stop
    if [ -n "$scratch" ]; then
        # What the program itself reported (its ring underruns, a cursor that stood still), so
        # that a failed run's log says what the player saw.
        if [ "$status" -ne 0 ] && [ -f "$scratch/program.log" ]; then
            grep -a -o 'TALVERO [^"]*' "$scratch/program.log" | sed 's/\\n$//; s/^/program said: /' |
                sort | uniq -c | tail -20 >&2
        fi
        if [ "$status" -ne 0 ] && [ -n "${E2E_KEEP_FAILED:-}" ]; then
            echo "kept for inspection: $scratch" >&2
        else
            rm -rf "$scratch"
        fi
    fi
    exit "$status"
}

# The display, the sound server with a null sink at $1 Hz, and a fresh Wine prefix.
e2e_start() {
    e2e_start_servers "$1" "$PROGRAM" "$DRIVER" "$PROBE"
    e2e_log "creating a fresh Wine prefix"
    wine_session_start_prefix "$scratch" || fail "no Wine prefix"
    e2e_log "prefix ready"
    e2e_start_driver
}

# The test's scratch folder, its display and its sound server with a null sink at $1 Hz, once
# the files after it and the check tools are there.
e2e_start_servers() {
    local sink_rate=$1
    shift
    for file in "$@" "$CHECK" "$STAMP"; do
        [ -f "$file" ] || fail "$file is missing (build the native and the program's builds)"
    done
    scratch="$(mktemp -d /tmp/talvero-e2e.XXXXXX)"
    trap e2e_cleanup EXIT
    trap 'exit 143' TERM INT

    wine_session_start_display "$scratch" || fail "no display"
    wine_session_start_sound "$scratch" "$sink_rate" || fail "no sound server"
    E2E_SINK_RATE=$sink_rate
    [ -n "${E2E_PULSE_LATENCY_MS:-}" ] && export PULSE_LATENCY_MSEC=$E2E_PULSE_LATENCY_MS
    return 0
}

# A folder of the test, made empty; prints its path.
e2e_folder() {
    mkdir -p "$scratch/$1"
    echo "$scratch/$1"
}

# Folders of the test, made empty, each named by and kept in a variable of the caller:
# `local run music; e2e_folders run music` sets $run and $music.
e2e_folders() {
    local e2e_folder_name
    for e2e_folder_name in "$@"; do
        printf -v "$e2e_folder_name" '%s' "$(e2e_folder "$e2e_folder_name")"
    done
}

# The Windows form of a Linux path (Wine's drive Z: is the root).
winpath() { echo "Z:${1//\//\\}"; }

# Starts the recorder on the sink's monitor: $1.f32 gets the samples, $1.times when they came,
# $1.sounds how many sounds have begun (see tests/e2e/tools/stamp.cpp).
e2e_record_start() {
    local base=$1
    # A step made again records under the same name: nothing of the first try may count.
    rm -f "$scratch/recording.pipe" "$base.f32" "$base.times" "$base.sounds"
    mkfifo "$scratch/recording.pipe"
    "$STAMP" "$base" "$E2E_SINK_RATE" <"$scratch/recording.pipe" &
    stamp_pid=$!
    parec -d cap.monitor --format=float32le --channels=2 --rate="$E2E_SINK_RATE" --raw \
        --latency-msec="${E2E_RECORD_LATENCY_MS:-10}" >"$scratch/recording.pipe" 2>"$scratch/parec.log" &
    recorder_pid=$!
    wait_until "$RECORDER_START_LIMIT" test -s "$base.times" || fail "the recorder did not start"
}

# Stops the recorder; the stamp tool ends by itself at the end of its input.
e2e_record_stop() {
    kill "$recorder_pid" 2>/dev/null || true
    wait "$recorder_pid" 2>/dev/null || true
    recorder_pid=""
    wait "$stamp_pid" 2>/dev/null || true
    stamp_pid=""
}

# Starts the program in folder $1 and waits for its main dialog.
e2e_start_program() {
    # The debugstr channel carries the program's diagnostic output (see expect_no_program_underruns).
    (cd "$1" && WINEDEBUG=-all,+debugstr exec "$WINE" "$PROGRAM") >>"$scratch/program.log" 2>&1 &
    program_pid=$!
    drive wait >/dev/null || fail "the main dialog did not appear"
}

# Starts the driver (tests/e2e/win32/ui_driver.cpp) that stays for the whole test and takes
# its actions through a pipe.
e2e_start_driver() {
    mkfifo "$scratch/driver.in" "$scratch/driver.out"
    "$WINE" "$DRIVER" <"$scratch/driver.in" >"$scratch/driver.out" 2>"$scratch/driver.log" &
    driver_pid=$!
    exec {driver_in}>"$scratch/driver.in" {driver_out}<"$scratch/driver.out"
}

# Runs one action of the driver; prints its output. Fails the test when the driver does not
# answer in time, since its answers would no longer match the questions.
drive() {
    local IFS=$'\t'
    printf '%s\n' "$*" >&"$driver_in"
    local line output=""
    while IFS= read -r -t "$DRIVER_LIMIT" -u "$driver_out" line; do
        case "$line" in
            ok) printf '%s' "$output"; return 0 ;;
            fail) printf 'driver: %s failed: %s' "$*" "$output" >&2; return 1 ;;
            *) output+="$line"$'\n' ;;
        esac
    done
    echo "driver: no answer to '$*' within $DRIVER_LIMIT s" >&2
    kill -TERM $$
    return 1
}

# The time ("at <microseconds>") that a command or click action printed.
action_time() { sed -n 's/^at //p' <<<"$1"; }

# The open-file dialog leaves work behind in the program's process for a moment after it has
# closed (Wine's shell view and its helper threads). Sound that plays while that work runs can
# lose samples in Wine's sound driver, which moves on by one period at each of its timer ticks
# whether or not the sound server took the period's samples; so a scenario that records sound
# lets that work end first.
settle_after_dialog() { sleep "$DIALOG_SETTLE_TIME"; }

# Quits through the menu and waits for the program to end with status 0.
e2e_quit_program() {
    drive command "$CMD_QUIT" >/dev/null || fail "could not send Quit"
    e2e_wait_program_end
}

# Waits for the program to end after a Quit, with status 0 and no underrun of its ring writer;
# $1 names the moment in a failure's message.
e2e_wait_program_end() {
    local when=${1:+"$1: "}
    wait_until "$PROGRAM_END_LIMIT" program_ended || fail "${when}the program did not end after Quit"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "${when}the program ended with status $status"
    expect_no_program_underruns
}

program_reported() { grep -aq 'TALVERO ring underruns:' "$scratch/program.log"; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Waits up to $1 seconds until the status line equals $2.
e2e_wait_status() {
    local limit_in_s=$1 wanted=$2
    wait_until "$limit_in_s" status_is "$wanted" || fail "status line is '$(drive status)', not '$wanted'"
}
status_is() { [ "$(drive status)" = "$1" ]; }

# Waits up to $1 seconds until the status line shows the idle text and still shows it a moment
# later. After Auto Play or Loop is unchecked, the tick may already have asked for the next track:
# until the player thread takes that request (it looks every 100 ms), the line reads idle; the
# next tick (every 200 ms) after the track starts shows it. Half a second covers both.
readonly IDLE_SETTLE_TIME=0.5
e2e_wait_settled_idle() {
    wait_until "$1" idle_and_settled || fail "status line is '$(drive status)', not a settled '$IDLE_STATUS'"
}
idle_and_settled() { status_is "$IDLE_STATUS" && sleep "$IDLE_SETTLE_TIME" && status_is "$IDLE_STATUS"; }

# The status line while a file plays: its name with the last four characters blanked, its
# rate and bit rate.
playing_status() {
    local name=$1 rate=$2 bitrate=$3
    echo "${name:0:${#name}-4}    ${rate}HZ--${bitrate}bps"
}

# Waits up to $1 seconds until the status line shows the first play after start-up of file $2.
# Until the file's first frame has been decoded, the player still reports the values it had at
# start-up (44100 Hz, 0 bit/s); a tick that falls into that moment shows those for the whole
# file. That race is the program's design, so either line is right.
e2e_wait_first_playing_status() {
    local limit_in_s=$1 file=$2 name rate bitrate frames
    name=$(basename "$file")
    read -r rate bitrate frames < <(mp3_info "$file")
    wait_until "$limit_in_s" status_is_one_of "$(playing_status "$name" "$rate" "$bitrate")" \
        "$(playing_status "$name" 44100 0)" ||
        fail "the status line is '$(drive status)' while $name plays"
}
status_is_one_of() {
    local status
    status=$(drive status)
    [ "$status" = "$1" ] || [ "$status" = "$2" ]
}

# Starts recording into $1, selects item $2 and presses Play.
e2e_record_and_play() {
    e2e_record_start "$1"
    drive select "$2" >/dev/null || fail "could not select $2"
    drive command "$CMD_PLAY" >/dev/null
}

# As e2e_record_and_play, then waits until the item's sound is heard.
e2e_record_from_play() {
    e2e_record_and_play "$1" "$2"
    wait_for_sounds 5 "$1" 1
}

# Records into $1 the play of file $2, from selecting it and pressing Play to its end: the
# status line must first show it playing (until then the idle line is the one from before the
# play), then come back to idle, and the last samples still on their way through the sound
# server are waited for. For the first play after start-up, or one after a file of the same rate
# and bit rate (see e2e_wait_first_playing_status).
e2e_record_play() {
    local base=$1 file=$2
    e2e_record_and_play "$base" "$(basename "$file")"
    e2e_wait_first_playing_status 5 "$file"
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3
    e2e_record_stop
}

# The list box's items, one a line, are $1.
items_are() { [ "$(drive items)" = "$1" ]; }

# The start of the scenarios that act on one playing file: the sound server at 44.1 kHz, the
# program started in $run, and a file of $1 seconds (3 when not given), $music/long.mp3, added
# through Add File.
e2e_start_with_one_file() {
    e2e_start 44100
    e2e_folders run music
    make_mp3 "$music/long.mp3" 44100 2 "${1:-3}" sine 200-2000 sine 300-900
    e2e_start_program "$run"
    drive choose "$CMD_ADDFILE" "$(winpath "$music")" long.mp3 >/dev/null || fail "Add File failed"
    settle_after_dialog
    wait_until 5 items_are long.mp3 || fail "the list box shows '$(drive items)'"
}

# Where the program keeps its stored file $2 when it was started in folder $1: the start folder.
stored_file() { echo "$1/$2"; }

# Before the first Quit, nothing is stored yet: start folder $1 is still empty.
expect_nothing_stored_yet() {
    expect_equal "$(ls -A "$1" | tr '\n' ' ')" "" "the files in the start folder before Quit"
}

# After the first Quit, start folder $1 holds the two stored files and nothing else.
expect_only_stored_files_written() {
    expect_equal "$(ls -A "$1" | tr '\n' ' ')" "Config.dat Default.list " "the files in the start folder"
}

# Add Path on folder $1, choosing its file $2 in the open-file dialog; the list box must then
# show the items $3 (one a line).
e2e_add_path() {
    drive choose "$CMD_ADDPATH" "$(winpath "$1")" "$2" >/dev/null || fail "Add Path failed"
    wait_until 5 items_are "$3" || fail "after Add Path the list box shows '$(drive items)'"
    settle_after_dialog
}

# Compares two values and fails with a message naming them.
expect_equal() {
    [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"
}

# Makes a short MP3 file from a synthesised signal: make_mp3 OUT RATE CHANNELS SECONDS SIGNAL...
# (the SIGNAL words are sox's synth effect, for example "sine 300-900").
make_mp3() {
    local out=$1 rate=$2 channels=$3 seconds=$4
    shift 4
    sox -q -n -r "$rate" -c "$channels" -b 16 "$scratch/signal.wav" synth "$seconds" "$@" gain -4 fade 0.01 ||
        fail "sox could not make the signal of $out"
    local mode=j
    [ "$channels" = 1 ] && mode=m
    lame --quiet --noreplaygain -b 128 -m "$mode" "$scratch/signal.wav" "$out" || fail "lame could not make $out"
    rm -f "$scratch/signal.wav"
}

# Three files of 44.1 kHz stereo, each told from the others by its sound, in folder $1:
# alto.mp3 and cello.mp3 of 0.4 s, bass.mp3 of $2 seconds (0.4 when not given).
make_three_files() {
    make_mp3 "$1/alto.mp3" 44100 2 0.4 sine 300-600 sine 500-700
    make_mp3 "$1/bass.mp3" 44100 2 "${2:-0.4}" sine 120-180 sine 200-260
    make_mp3 "$1/cello.mp3" 44100 2 0.4 sine 900-700 sine 1200-1500
}

# "<rate> <bit rate> <frames>" of an MP3 file, from the reference decoder.
mp3_info() { "$CHECK" info "$1"; }

# Runs a check of talvero_e2e_check (its arguments follow), printing what it prints; fails with
# message $1 when it does not hold. A check that proved a sound-path dropout (its status 3) ends
# the scenario with the sound-path status, so that it is run again, but only when the program
# counted no underrun of its own: a silence the program saw is the program's. Every check's
# output (its dropout counts) is appended to E2E_DROPOUT_LOG for the figures of many runs.
check_sound() {
    local status=0
    try_sound_check "$@" || status=$?
    [ "$status" -eq 3 ] && e2e_end_for_sound_path "$1: a sound-path dropout (the program counted no underrun)"
    return 0
}

# Ends the scenario with the sound-path status, the last check's message as the cause.
e2e_end_for_sound_path() {
    echo "FAILED: $1" >&2
    [ -n "${E2E_CAUSE_FILE:-}" ] && cat "$scratch/check.err" >"$E2E_CAUSE_FILE"
    exit "$E2E_SOUND_PATH_STATUS"
}

# As check_sound, but returns 3 on a proven sound-path dropout instead of ending the scenario,
# for a scenario that repeats only the step it happened in (see e2e_note_rerun).
try_sound_check() {
    local message=$1 status=0
    shift
    "$CHECK" "$@" >"$scratch/check.out" 2>"$scratch/check.err" || status=$?
    cat "$scratch/check.out"
    cat "$scratch/check.err" >&2
    if [ -n "${E2E_DROPOUT_LOG:-}" ]; then
        sed "s/^/${E2E_SCENARIO:-?} $1 status $status: /" "$scratch/check.out" "$scratch/check.err" \
            >>"$E2E_DROPOUT_LOG"
    fi
    wait_until 2 program_reported || true
    expect_no_program_underruns played
    case $status in
        0 | 3) return "$status" ;;
        *) fail "$message" ;;
    esac
}

# Prints and logs (like tests/e2e/run-scenario.sh does for a whole scenario) that step $1 is
# run again for the sound-path dropout the last check proved.
e2e_note_rerun() {
    local cause
    cause=$(tr '\n' ' ' <"$scratch/check.err")
    echo "RERUN ${E2E_SCENARIO:-?} ($1): sound-path dropout: $cause"
    if [ -n "${E2E_RERUN_LOG:-}" ]; then
        printf '%s\t%s\t%s\n' "${E2E_SCENARIO:-?}" "$1" "$cause" >>"$E2E_RERUN_LOG"
    fi
}

# The program reports, after every play, how often the play cursor overtook its ring writer
# ("TALVERO ring underruns: N" through OutputDebugStringA, which Wine's debugstr channel writes
# to the program's log). Fails on any count above 0; and, with "played", when no report came at
# all, since a check that cannot see a fault would be no check.
expect_no_program_underruns() {
    local reports total
    reports=$(grep -aho 'TALVERO ring underruns: [0-9]*' "$scratch/program.log" 2>/dev/null |
        awk '{ print $NF }' || true)
    if [ "${1:-}" = played ] && [ -z "$reports" ]; then
        fail "the program reported no ring underrun count after its plays"
    fi
    total=$(awk '{ s += $1 } END { print s + 0 }' <<<"$reports")
    [ "$total" -eq 0 ] || fail "the program counted $total ring underruns (its writer was overtaken)"
}

# The plays heard so far in recording $1 (rate $2) of the files after them, one a line; fails
# the test when the recording holds a sound that is not an exact play of one of them.
heard_plays() {
    local base=$1 rate=$2
    shift 2
    check_sound "the recording $base is not what the files sound like" plays "$base" "$rate" "$@"
}

# Waits up to $1 seconds until at least $3 sounds have begun in the recording $2. It reads only
# the recorder's count: work on the side while the sound plays could make Wine's sound driver
# lose samples (see settle_after_dialog).
wait_for_sounds() {
    local limit_in_s=$1 base=$2 count=$3
    wait_until "$limit_in_s" sounds_at_least "$base" "$count" ||
        fail "fewer than $count sounds were heard within $limit_in_s s"
}
sounds_at_least() { [ "$(cat "$1.sounds" 2>/dev/null || echo 0)" -ge "$2" ]; }

# Sets $plays to the names of the whole plays in recording $1 (at the sink's rate) of the files
# after it, separated by spaces.
read_whole_plays() {
    local base=$1
    shift
    heard_plays "$base" "$E2E_SINK_RATE" "$@" >"$scratch/plays.txt"
    plays=$(awk '$1 != "partial" { printf "%s ", $1 }' "$scratch/plays.txt" | sed 's/ $//')
}
