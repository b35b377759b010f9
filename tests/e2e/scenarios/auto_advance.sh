# What follows a track, each part told from the recording: Auto Play goes on in playlist order
# (not the list box's) and wraps; Auto Play with Random picks the program's fixed sequence; Loop
# plays the same file again. All files are at the sink's rate, so every play must be exact.
run_scenario() {
    e2e_start 44100
    local run music
    e2e_folders run music
    make_three_files "$music"
    local files=("$music/alto.mp3" "$music/bass.mp3" "$music/cello.mp3")
    # Playlist order cello, alto, bass; the list box shows them alphabetically.
    printf '%s;' "$(winpath "$music/cello.mp3")" "$(winpath "$music/alto.mp3")" \
        "$(winpath "$music/bass.mp3")" >"$music/order.lst"
    e2e_start_program "$run"
    local plays

    # Auto Play. The loaded list starts at entry 0, so the first tick goes on to entry 1.
    drive choose "$CMD_OPENLIST" "$(winpath "$music")" order.lst >/dev/null || fail "OpenList failed"
    settle_after_dialog
    e2e_record_start "$scratch/auto"
    drive click "$IDC_AUTOPLAY" >/dev/null
    wait_for_sounds 20 "$scratch/auto" 4
    stop_advancing "$IDC_AUTOPLAY" "$scratch/auto"
    expect_equal "$(drive items | tr '\n' ' ')" "alto.mp3 bass.mp3 cello.mp3 " "the list box"
    read_whole_plays "$scratch/auto" "${files[@]}"
    expect_prefix "$plays" "alto.mp3 bass.mp3 cello.mp3 alto.mp3 bass.mp3 cello.mp3 alto.mp3" \
        "Auto Play's order"

    # Random: the generator is never seeded, so its first picks over three entries are always
    # entries 2, 2, 1, 1, 2, 1, 0 (from rand() 41, 18467, 6334, 26500, 19169, 15724, 11478).
    drive click "$IDC_RANDOM" >/dev/null
    e2e_record_start "$scratch/random"
    drive click "$IDC_AUTOPLAY" >/dev/null
    wait_for_sounds 20 "$scratch/random" 5
    stop_advancing "$IDC_AUTOPLAY" "$scratch/random"
    read_whole_plays "$scratch/random" "${files[@]}"
    expect_prefix "$plays" "bass.mp3 bass.mp3 alto.mp3 alto.mp3 bass.mp3 alto.mp3 cello.mp3" \
        "Random's picks"

    # Loop, with Auto Play off: the selected file again and again. Stop first, or the tick would
    # replay the last random pick as soon as Loop is checked.
    drive command "$CMD_STOP" >/dev/null
    drive click "$IDC_LOOP" >/dev/null
    e2e_record_start "$scratch/loop"
    drive select cello.mp3 >/dev/null || fail "could not select cello.mp3"
    drive command "$CMD_PLAY" >/dev/null
    wait_for_sounds 20 "$scratch/loop" 3
    stop_advancing "$IDC_LOOP" "$scratch/loop"
    read_whole_plays "$scratch/loop" "${files[@]}"
    [[ "$plays" =~ ^cello.mp3( cello.mp3){2,}$ ]] || fail "Loop played '$plays'"

    e2e_quit_program
}

# Unchecks the box $1 that keeps the tracks coming, waits for the track that plays to end, and
# stops the recording $2 once its last samples have come through.
stop_advancing() {
    drive click "$1" >/dev/null
    e2e_wait_settled_idle 15
    sleep 0.3
    e2e_record_stop
}

# The plays heard must begin with as many of the expected ones as there are (at least one).
expect_prefix() {
    local heard=$1 expected=$2
    [ -n "$heard" ] && [ "${expected#"$heard"}" != "$expected" ] ||
        fail "$3: heard '$heard', expected the beginning of '$expected'"
}
