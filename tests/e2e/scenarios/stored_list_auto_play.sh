# A stored one-track list and stored options with Auto Play on: at start the program shows them
# and Auto Play plays the track again and again, every play whole and exact; on Quit
# "Config.dat" and "Default.list" are written back byte for byte as they were read.
run_scenario() {
    e2e_start 44100
    local run music
    e2e_folders run music
    make_mp3 "$music/long.mp3" 44100 2 3 sine 200-2000 sine 300-900
    printf '%s;' "$(winpath "$music/long.mp3")" >"$run/Default.list"
    # Volume 0 (full), Random 0, Loop 0, Auto Play 1: four little-endian 32-bit words.
    printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$run/Config.dat"
    cp "$run/Config.dat" "$scratch/Config.dat.stored"
    cp "$run/Default.list" "$scratch/Default.list.stored"

    e2e_record_start "$scratch/stored"
    e2e_start_program "$run"
    expect_equal "$(drive checks)" "010" "Loop, Auto Play and Random"
    expect_equal "$(drive items)" "long.mp3" "the list box"
    wait_for_sounds 20 "$scratch/stored" 3
    e2e_record_stop
    local plays
    read_whole_plays "$scratch/stored" "$music/long.mp3"
    [[ "$plays" =~ ^long\.mp3( long\.mp3)+$ ]] ||
        fail "Auto Play's plays: heard '$plays', expected long.mp3 twice or more"

    e2e_quit_program
    cmp "$run/Config.dat" "$scratch/Config.dat.stored" || fail "Config.dat was not written back as read"
    cmp "$run/Default.list" "$scratch/Default.list.stored" ||
        fail "Default.list was not written back as read"
    expect_only_stored_files_written "$run"
}
