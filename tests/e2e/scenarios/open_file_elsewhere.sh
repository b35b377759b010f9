# The settings and the playlist belong to the start folder: after Add Path and OpenFile in
# another folder and Quit, both files are in the start folder and none in the other, and the
# next start shows the same list and options again.
run_scenario() {
    e2e_start 44100
    local start other
    e2e_folders start other
    cp "$E2E_SOURCE_DIR"/tests/fixtures/{cbr44_stereo,mono22}.mp3 "$other/"
    e2e_start_program "$start"

    drive choose "$CMD_ADDPATH" "$(winpath "$other")" mono22.mp3 >/dev/null || fail "Add Path failed"
    wait_until 5 items_are $'cbr44_stereo.mp3\nmono22.mp3' || fail "the list box shows '$(drive items)'"
    drive click "$IDC_RANDOM" >/dev/null
    drive choose "$CMD_OPENFILE" "$(winpath "$other")" cbr44_stereo.mp3 >/dev/null || fail "OpenFile failed"
    e2e_wait_first_playing_status 5 "$other/cbr44_stereo.mp3"
    e2e_quit_program

    expect_equal "$(ls "$start" | tr '\n' ' ')" "Config.dat Default.list " "the files in the start folder"
    expect_equal "$(ls "$other" | tr '\n' ' ')" "cbr44_stereo.mp3 mono22.mp3 " "the files in the other folder"
    # Volume 0, Random on, Loop and Auto Play off.
    expect_equal "$(od -An -v -t d4 "$start/Config.dat" | xargs)" "0 1 0 0" "Config.dat"
    local stored
    stored=$(tr ';' '\n' <"$start/Default.list" | sort | tr '\n' ' ')
    expect_equal "$stored" "$(winpath "$other/cbr44_stereo.mp3") $(winpath "$other/mono22.mp3") " \
        "the paths in Default.list"

    e2e_start_program "$start"
    wait_until 5 items_are $'cbr44_stereo.mp3\nmono22.mp3' || fail "the list came back as '$(drive items)'"
    expect_equal "$(drive checks)" "001" "Loop, Auto Play and Random after the restart"
    e2e_quit_program
}
