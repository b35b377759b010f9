# The settings and the playlist outlive the program: after Add Path, Random, a volume step and
# OpenFile in a music folder, Quit writes both files into the configuration folder (none into
# the start or the music folder), and the next start shows the same list and options and steps
# the volume on from the stored one.
run_scenario() {
    e2e_start 44100
    local start music
    e2e_folders start music
    make_mp3 "$music/one.mp3" 44100 2 0.6 sine 300-900 sine 450-1300
    make_mp3 "$music/two.mp3" 44100 2 0.4 sine 500-200 sine 700-1500
    e2e_start_program "$start"

    drive choose "$CMD_ADDPATH" "$music" two.mp3 >/dev/null || fail "Add Path failed"
    wait_until 5 items_are $'one.mp3\ntwo.mp3' || fail "the list box shows '$(drive items)'"
    drive click "$IDC_RANDOM" "$IDC_VOLUMEDOWN" >/dev/null
    drive choose "$CMD_OPENFILE" "$music" one.mp3 >/dev/null || fail "OpenFile failed"
    e2e_wait_first_playing_status 5 "$music/one.mp3"
    e2e_quit_program

    expect_equal "$(ls "$config/talvero" | tr '\n' ' ')" "Config.dat Default.list " \
        "the files in the configuration folder"
    expect_equal "$(ls "$start" | tr '\n' ' ')" "" "the files in the start folder"
    expect_equal "$(ls "$music" | tr '\n' ' ')" "one.mp3 two.mp3 " "the files in the music folder"
    # Volume -1000, Random on, Loop and Auto Play off.
    expect_equal "$(stored_settings)" "-1000 1 0 0" "Config.dat"
    local stored
    stored=$(tr ';' '\n' <"$config/talvero/Default.list" | sort | tr '\n' ' ')
    expect_equal "$stored" "$music/one.mp3 $music/two.mp3 " "the paths in Default.list"

    e2e_start_program "$start"
    wait_until 5 items_are $'one.mp3\ntwo.mp3' || fail "the list came back as '$(drive items)'"
    expect_equal "$(drive checks)" "001" "Loop, Auto Play and Random after the restart"
    # A volume step goes on from the stored volume, and the options stay as they came back.
    drive click "$IDC_VOLUMEDOWN" >/dev/null
    e2e_quit_program
    expect_equal "$(stored_settings)" "-2000 1 0 0" "Config.dat after the second run"
}
